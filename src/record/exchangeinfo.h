#pragma once
// What the XML exchange file needs beyond the test record ("CSTEXCH.INI").
#include <QString>

struct ExchangeInfo {
};
