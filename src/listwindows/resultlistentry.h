#pragma once
class QWidget;
// "一覧表(&L)": opens the results-list set-up window IchiranHyo. The main
// window has made the record new before it calls this.
void OpenResultListSetup(QWidget *owner);
