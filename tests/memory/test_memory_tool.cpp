#include <QtTest>
class TestMemoryTool : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestMemoryTool)
#include "test_memory_tool.moc"
