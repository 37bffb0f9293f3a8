#pragma once

#include <QByteArray>
#include <QStringList>
#include <vector>

// Rows of cells as lines of UTF-8 text, each column as wide as its widest
// cell, two spaces apart; the columns rightAligned names (by index) are
// aligned right, the others left. Trailing spaces are dropped.
QByteArray TextTable(const std::vector<QStringList>& rows, const std::vector<int>& rightAligned);
