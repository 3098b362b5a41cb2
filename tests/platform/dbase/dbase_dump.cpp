// dbase_dump FILE: a table's fields and rows as JSON on standard output, as
// the table layer reads them, to be held against another reader. Texts in
// UTF-8, numbers as numbers, dates as yyyy-mm-dd, logicals as true or false,
// memos as their text; an empty value is null. The layer's error goes to
// standard error with exit status 1.

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/FieldCodec.h"
#include "platform/dbase/SharedTableFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

QJsonValue valor(dbase::SharedTableFile &tabla, int fila, int campo)
{
    const dbase::FieldDef &def = tabla.layout().field(campo);
    const QByteArrayView raw = tabla.layout().raw(tabla.record(fila), campo);
    const auto texto = [](QByteArrayView bytes) { return QString::fromUtf8(cp1252ToUtf8(bytes)); };
    switch (def.type) {
    case dbase::FieldType::Character:
        // A page the layer does not convert reads only as a table object reads it.
        tabla.codePage().checkRead(raw, tabla.path());
        return texto(dbase::storedText(raw));
    case dbase::FieldType::Numeric:
    case dbase::FieldType::Float:
        if (const auto n = dbase::storedNumber(raw))
            return *n;
        return QJsonValue::Null;
    case dbase::FieldType::Date:
        if (const QDate d = dbase::storedDate(raw); d.isValid())
            return d.toString(u"yyyy-MM-dd");
        return QJsonValue::Null;
    case dbase::FieldType::Logical:
        if (const auto b = dbase::storedLogical(raw))
            return *b;
        return QJsonValue::Null;
    case dbase::FieldType::Memo:
        return texto(tabla.readMemo(fila, campo));
    }
    return QJsonValue::Null;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "uso: dbase_dump FILE\n");
        return 2;
    }
    try {
        const auto tabla = dbase::SharedTableFile::open(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath());
        const dbase::DbfLayout &layout = tabla->layout();
        QJsonArray campos;
        for (int c = 0; c < layout.fieldCount(); ++c) {
            const dbase::FieldDef &def = layout.field(c);
            campos.append(QJsonObject{{"name", QString::fromLatin1(def.name)},
                                      {"type", QString(QChar::fromLatin1(char(def.type)))},
                                      {"length", def.length},
                                      {"decimals", def.decimals}});
        }
        QJsonArray filas;
        for (int f = 0; f < tabla->rowCount(); ++f) {
            QJsonObject valores;
            for (int c = 0; c < layout.fieldCount(); ++c)
                valores.insert(QString::fromLatin1(layout.field(c).name), valor(*tabla, f, c));
            filas.append(QJsonObject{{"deleted", tabla->isDeleted(f)}, {"values", valores}});
        }
        const QByteArray json = QJsonDocument(QJsonObject{{"fields", campos}, {"rows", filas}}).toJson();
        std::fwrite(json.constData(), 1, std::size_t(json.size()), stdout);
        return 0;
    } catch (const dbase::DatabaseError &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
}
