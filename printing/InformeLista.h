#pragma once

// What every list report shares: a banded report whose page header holds
// the logo, the title, the school's name, the print date and the product
// mark over a line; the list set-up dialog that chooses its paper; and the
// letter "O" of the general font, by which the columns are measured. A list
// report is built whole when it is made; its caller previews QR when Tag is
// 1 and frees it in any case.

#include "platform/dbase/Table.h"
#include "platform/report/Component.h"
#include "platform/report/Report.h"

#include <QFont>
#include <QString>

class InformeLista
{
public:
    virtual ~InformeLista() = default;
    InformeLista(const InformeLista &) = delete;
    InformeLista &operator=(const InformeLista &) = delete;

    report::Report QR;
    report::Band &BandaTitulo;
    report::Band &BandaDetalle;
    report::Image &QRImage1;
    report::Label &LabelTitulo;
    report::Label &LabelCentro;
    report::SystemData &QRSysData1;
    report::Label &QRLabel7;

    // 1 when the user confirmed the set-up dialog.
    int Tag = 0;
    // The letter "O" of the general font, report pixels.
    double hO = 0;
    double wO = 0;

protected:
    // The page header altoTitulo pixels high with the product mark at
    // xMarca; a detail band 20 pixels high.
    InformeLista(double altoTitulo, double xMarca);

    // The logo: logozw.jpg of the program folder, else logozw.bmp; a file
    // that is missing or no picture leaves the image empty.
    void CargarLogo();
    // The set-up dialog (portrait A4 offered) and the page it chose, kept
    // whatever the answer; Tag 1 when confirmed.
    void ElegirPapel();
    // ElegirPapel; then pixels and the general font; hO and wO; the
    // school's name.
    void ConfigurarInforme();

    // A column title of fixed size on the page header, standing on its
    // bottom edge at x; and a text of fixed size on the detail band under it.
    report::Label &TituloColumna(double x, double ancho, const QString &titulo);
    template <class T>
    T &TextoDetalle(double x, double ancho)
    {
        T &texto = BandaDetalle.add<T>();
        fijar(texto, x, 2, ancho);
        return texto;
    }

private:
    void fijar(report::TextComponent &texto, double x, double y, double ancho) const;
};

// logozw.jpg of the program folder, else logozw.bmp; a file that is
// missing or no picture leaves the image empty.
void CargarLogoZW(report::Image &logo);

// A text of banda at (x, y) in fuente, as wide as what it prints.
template <class T>
T &TextoAjustado(report::Band &banda, double x, double y, const QFont &fuente, double alto = 14)
{
    T &texto = banda.add<T>();
    texto.setFont(fuente);
    texto.setAutoSize(true);
    texto.setGeometry(x, y, 0, alto);
    return texto;
}

// The text of key clave in the language file, defecto where it has none.
QString TextoInforme(const char *clave, const char *defecto);

// Arial of that many points, drawn by its stand-in where it is missing.
QFont FuenteArial(int puntos, bool negrita = false);

// A list report runs through a table that windows show: its attached
// controls are held still meanwhile (SujetarTabla gives the record it stood
// on), and afterwards the table goes back to that record and its controls
// follow it again (SoltarTabla; an error of the table then has been told
// by the report already).
dbase::Table::Bookmark SujetarTabla(dbase::Table &tabla);
void SoltarTabla(dbase::Table &tabla, const dbase::Table::Bookmark &posicion);

// "~" in a grid's title breaks it into two lines, which the grids here keep
// as a line break: the title with the first of either taken out.
QString TituloEnUnaLinea(const QString &titulo);
