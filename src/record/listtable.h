#pragma once
// The results list: its set-up (ListSetup, kept in "CNTLIST.DAT") and the
// compiled lines (ListTable).
#include <QString>

struct ListSetup {
};

struct ListTable {
};
