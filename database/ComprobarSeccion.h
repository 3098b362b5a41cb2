#pragma once

// The steps that every section check of the data check shares.

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <span>

namespace dbase {
class Table;
}

// The heading of the class-line section, which is no class-line finding.
QByteArray EncabezadoAsig();

// For as long as a section walks the tables: TDataMod::Comprobando raised, so
// that the data-entry window's handlers keep still, and from the heading on
// the error list's controls disabled; both undone on every way out.
class SeccionEnCurso
{
public:
    SeccionEnCurso();
    ~SeccionEnCurso();
    SeccionEnCurso(const SeccionEnCurso &) = delete;
    SeccionEnCurso &operator=(const SeccionEnCurso &) = delete;

    // Writes the heading row (LINEA and ITEM -1).
    void Encabezar(const QByteArray &encabezado, const char *tabla);

private:
    bool m_controles = false;
};

// Keeps tabla open while it lives; a table its user had open stays open.
class TablaAbierta
{
public:
    explicit TablaAbierta(dbase::Table &tabla);
    ~TablaAbierta();
    TablaAbierta(const TablaAbierta &) = delete;
    TablaAbierta &operator=(const TablaAbierta &) = delete;

private:
    dbase::Table &m_tabla;
    bool m_abrio;
};

// Walks tabla from its first row in the order and with the filter that its
// grid shows: the k-th row met (from 1) whose ID is a record below limite
// gives anotar(ID, k); other rows (the undetermined teacher or room) are
// passed over. With conMarca the current row is kept.
void NumerarFilas(dbase::Table &tabla, int limite, bool conMarca, const std::function<void(int id, int fila)> &anotar);
// The same into a table of row numbers indexed by ID, as long as the table's limit.
void NumerarFilas(dbase::Table &tabla, std::span<std::int32_t> filas);
// A record that no row has ever numbered (no page holds it, as when the
// data is checked with no window) takes its index in the core table + 1:
// its findings then name a row, and a row is what stops a generation.
void NumerarSinFila(std::span<std::int32_t> filas);
