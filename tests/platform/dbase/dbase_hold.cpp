// dbase_hold FOLDER TABLE shared|exclusive|two: opens a table through the
// layer and keeps it open until standard input closes. "two" opens two
// shared table objects and closes the first before going on. Prints "held"
// once the table is open; the layer's error goes to standard error, exit 1.

#include "platform/dbase/Database.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "uso: dbase_hold FOLDER TABLE shared|exclusive|two\n");
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[3]);
    try {
        dbase::Database db(QStringLiteral("Retenida"), QString::fromLocal8Bit(argv[1]));
        const QString name = QString::fromLocal8Bit(argv[2]);
        dbase::Table first(db.name(), name), second(db.name(), name);
        first.setExclusive(mode == u"exclusive");
        first.open();
        if (mode == u"two") {
            second.open();
            first.close();
        }
        std::printf("held\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    } catch (const dbase::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
