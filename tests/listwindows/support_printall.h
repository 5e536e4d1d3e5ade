#pragma once
// The list preview's "全頁印刷(&A)" as a test waits for it.
class ResultList;

// Prints all pages and waits for the worker: whether every page was handed over.
bool PrintAllAndWait(ResultList *w);
