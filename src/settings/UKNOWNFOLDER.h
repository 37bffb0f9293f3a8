#pragma once

#include <QString>

// The machine-wide application data folder, without trailing separator; empty
// when it cannot be determined.
QString GetCommonAppDataFolder();

// Tests pin the data folder (an empty text stands for "cannot be determined").
void SetCommonAppDataFolderForTesting(const QString& folder);
void ResetCommonAppDataFolderForTesting();
