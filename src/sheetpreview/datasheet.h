#pragma once
#include <QtGlobal>
#include <functional>

class QWidget;

// "データシート(&D)": opens (or brings forward) the data-sheet preview of the
// record in the main window. `redisplayGrid` runs once the preview is up,
// before the paper check: the main window redisplays its readings grid.
void OpenDataSheet(QWidget *owner, const std::function<void()> &redisplayGrid = {});
