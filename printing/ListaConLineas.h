#pragma once

// A list laid out as designed over two tables of the working database: the
// detail band once per row of Table1, and under it the sub-detail once per
// class line of Table2 whose current index field holds Table1's ABREV. Its
// texts are Arial 8 pt unless placed otherwise; its positions are pixels.

#include "printing/InformeLista.h"

#include "platform/dbase/Table.h"

class ListaConLineas : public InformeLista
{
public:
    // The tables closed.
    ~ListaConLineas() override;

    void AbrirTablas();
    void CerrarTablas();

    dbase::Table Table1{QStringLiteral("Zentos")};
    dbase::Table Table2{QStringLiteral("Zentos"), QStringLiteral("asig.dbf")};
    report::Band &QRSubDetail1;

protected:
    ListaConLineas(double altoTitulo, double xMarca);

    // A text of the detail band at (x, top) taking its own width; with
    // derecha, right-aligned to that edge.
    report::Label &TituloEn(double x, double top, const QString &titulo, double derecha = 0);
    // A text of fixed width on the sub-detail.
    template <class T>
    T &CampoEn(double x, double top, double ancho)
    {
        T &campo = QRSubDetail1.add<T>();
        campo.setGeometry(x, top, ancho, AltoTexto);
        return campo;
    }
    report::DatabaseText &CampoDeLinea(double x, double top, double ancho, const QByteArray &campo);

    static constexpr double AltoTexto = 14;
};
