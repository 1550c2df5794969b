#include <QApplication>

int main(int argc, char *argv[])
{
    Q_INIT_RESOURCE(quorvane);
    QApplication app(argc, argv);
    return 0;
}
