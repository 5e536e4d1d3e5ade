#pragma once
// Stratum classification table (the results list's stratum files).
#include <QString>

struct StratumTable {
};
