#pragma once

// Small pieces the data-entry tests share: core records of a test school
// and what a page's table and grid hold.

#include "core/Tablas.h"
#include "core/Textos.h"

#include "platform/Cp1252.h"
#include "platform/dbase/Table.h"
#include "platform/dbase/TableModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

// The same bytes, padding included.
template <class R>
bool MismoRegistro(const R &a, const R &b)
{
    return std::memcmp(&a, &b, sizeof(R)) == 0;
}

// A subject name appended to the core; its record index.
inline int MateriaPrueba(const char *abrev)
{
    NomAsg &m = NomAsgs[std::size_t(NNomAsgs)];
    m.ID = NNomAsgs;
    setField(m.ABREV, abrev);
    return NNomAsgs++;
}

// A teacher, group or room appended to the core, its pattern all free.
inline int EntidadPrueba(std::vector<Entidad> &tabla, int &cuenta, const char *abrev)
{
    Entidad &e = tabla[std::size_t(cuenta)];
    e.ID = cuenta;
    e.N = cuenta + 1;
    setField(e.ABREV, abrev);
    std::memset(e.Cuad, '.', sizeof e.Cuad);
    return cuenta++;
}

// A department row of record id, active, with no groups nor teachers.
inline AsigDepart FilaDepartPrueba(int id, const char *depart, const char *asig, const char *nivel,
                                   const char *curso, const char *nhoras, const char *sesi)
{
    AsigDepart r = AsigDepartVacia();
    r.ID = id;
    r.MARCA = 1;
    setField(r.DEPART, depart);
    setField(r.ASIG, asig);
    r.NomAsg = BuscarNomAsg(asig, Ninguno);
    setField(r.NIVEL, nivel);
    setField(r.CURSO, curso);
    setField(r.NHORAS, nhoras);
    setField(r.SESI, sesi);
    return r;
}

// The column of a grid's model that shows campo.
inline int ColumnaDe(const dbase::TableModel &m, const char *campo)
{
    for (int c = 0; c < m.columnCount(); ++c)
        if (m.fieldAt(c).name() == campo)
            return c;
    ADD_FAILURE() << campo;
    return 0;
}

// The given fields of every row t shows, in its order, joined by '|'; the
// table stays on its row.
inline std::vector<QByteArray> FilasDe(dbase::Table &t, std::initializer_list<const char *> campos)
{
    std::vector<QByteArray> resultado;
    const dbase::Table::Bookmark marca = t.bookmark();
    for (t.first(); !t.eof(); t.next()) {
        QByteArrayList valores;
        for (const char *c : campos)
            valores << t.fieldByName(c).asBytes().trimmed();
        resultado.push_back(valores.join('|'));
    }
    if (!marca.isNull() && t.bookmarkValid(marca))
        t.gotoBookmark(marca);
    return resultado;
}
