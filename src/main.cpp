// The editor window is not built yet; the program says so instead of pretending.
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::fputs("lingrid: the editor window is not built yet\n", stderr);
    return 1;
}
