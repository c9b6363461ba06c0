#pragma once

#include <QObject>
#include <memory>
#include <vector>

// The viewer's test classes, run one after the other by one executable.
std::vector<std::unique_ptr<QObject>> makeLogDocumentTests();
std::vector<std::unique_ptr<QObject>> makeTextSearchTests();
std::vector<std::unique_ptr<QObject>> makeSettingsTests();
std::vector<std::unique_ptr<QObject>> makeWindowTests();
