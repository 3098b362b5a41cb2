#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace dbase {
class Database;
}

// The exchange tables as they were before a run of the intake. Each table is
// copied into a folder beside them before the run first changes it; when the
// run cannot write all it must, every table it changed is put back as it was
// (one that did not exist goes), so that Zentowin never meets half a school.
// The folder goes with the reserve.
class ReservaTablas
{
public:
    explicit ReservaTablas(dbase::Database &carpeta);
    ~ReservaTablas();
    ReservaTablas(const ReservaTablas &) = delete;
    ReservaTablas &operator=(const ReservaTablas &) = delete;

    // Keeps a copy of the table's files (.DBF and .MDX, any case) before its
    // first change in this run; later calls for it do nothing. Throws
    // FileError when the copy cannot be made, before the table changed.
    void guardar(const QString &tabla);
    // The same for a table about to be made anew: its files move into the
    // reserve instead, at no cost. A table another program holds
    // exclusively stays where it is and throws DatabaseError.
    void apartar(const QString &tabla);
    // Puts back every table kept. Never throws: a file that cannot be put
    // back stays in the reserve folder, which is then left in place.
    void restaurar() noexcept;

private:
    enum class Forma { Copia, Traslado };
    void reservar(const QString &tabla, Forma forma);
    // Where a file of the exchange folder is kept.
    QString enReserva(const QString &archivo) const;
    // The table's files that exist now.
    QStringList archivos(const QString &tabla) const;

    struct Guardada
    {
        QString tabla;
        QStringList archivos; // where its files were; none when it did not exist
    };

    // The table's files are still those kept, byte for byte.
    bool sinCambios(const Guardada &guardada) const;

    dbase::Database &m_carpeta;
    std::unique_ptr<QTemporaryDir> m_reserva;
    QList<Guardada> m_guardadas;
};
