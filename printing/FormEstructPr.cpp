/*
 * Prints the teacher, group or room list with the class lines of each, whichever page of the data
 * window is current. The constructor lays out the bands, finds the page in Listados, then copies
 * the table name and sort order of that page from DataMod into Table1. Names, indexes and the
 * lookup are set before the tables are opened near the end, and the destructor closes Table3.
 */
#include "printing/FormEstructPr.h"

#include "database/DataMod.h"
#include "database/VentanaDatos.h"

using namespace report;

namespace {

// What each page lists.
struct ListadoPagina
{
    const char *pagina;
    // A pointer to member, so Listados can be built before any TDataMod exists.
    dbase::Table TDataMod::*tabla;
    const char *indiceLineas;
    const char *nombre;
    const char *clave, *defecto;
};

const ListadoPagina Listados[] = {
    {"TabProfes", &TDataMod::TablaProf, "PROF", "NOMBRE", "SListaProf", "Lista de profesores"},
    {"TabGrupos", &TDataMod::TablaGrup, "GRUP", "TURNO+'  '+NIVEL+'  '+CURSO+'  '+GRUPO", "SListaGrup",
     "Lista de grupos"},
    {"TabAulas", &TDataMod::TablaAula, "AULA0", "NOMBRE", "SListaAulas", "Lista de aulas"},
};

const ListadoPagina *ListadoDe(const QString &pagina)
{
    for (const ListadoPagina &l : Listados)
        if (pagina == QLatin1String(l.pagina))
            return &l;
    return nullptr;
}

// A line's column: title left (and right edge when right-aligned), the
// value's left and width.
struct ColumnaLinea
{
    double titulo, derecha;
    QString texto;
    const char *campo; // null: an expression of its own
    double x, ancho;
};

ExpressionText &Cabecera(Band &banda, double x, double top)
{
    return TextoAjustado<ExpressionText>(banda, x, top, FuenteArial(9, true), 16);
}

} // namespace

TFormEstructPr::TFormEstructPr()
    : ListaConLineas(59, 606), QRExprAbrev(Cabecera(BandaDetalle, 8, 8)), QRExprNombre(Cabecera(BandaDetalle, 128, 6)),
      QRSysDataHora(TextoAjustado<SystemData>(BandaTitulo, 418, 2, FuenteArial(8)))
{
    BandaTitulo.setLines({});
    QRImage1.setGeometry(0, 2, 54, 55);
    LabelTitulo.setLeft(76);
    QRSysData1.setLeft(341);
    QRSysDataHora.setKind(SystemData::Time);
    LabelCentro.setLeft(77);
    LabelCentro.setTop(29);
    BandaDetalle.setHeight(45);
    BandaDetalle.setLines({true, false, true, false});
    QRSubDetail1.setHeight(24);

    const ListadoPagina *listado = ListadoDe(ventanaDatos().Pagina());
    // On a page outside Listados, or without DataMod, the form keeps its bare layout: no paper is
    // asked for and no table opened here.
    if (!listado || !DataMod)
        return;
    CargarLogo();
    ElegirPapel();
    CerrarTablas();
    Table3.close();
    // The -> binds tighter than ->*, so listado->tabla is read first and then applied to DataMod.
    const dbase::Table &dePagina = DataMod->*listado->tabla;
    Table1.setTableName(dePagina.tableName());
    // The page's table is sorted either by field names or by a named index; whichever it uses is
    // copied, so the list prints in the page's order.
    if (!dePagina.indexFieldNames().isEmpty())
        Table1.setIndexFieldNames(dePagina.indexFieldNames());
    else
        Table1.setIndexName(dePagina.indexName());
    Table2.setIndexName(QLatin1String(listado->indiceLineas));
    // Gives each line the NOMBRE of the Table3 record whose ABREV equals its ASIG, which is why
    // Table3 gets that index and has to be open while printing.
    Table2.addLookupField("NOMBRE", QStringLiteral("ASIG"), Table3, QStringLiteral("ABREV"), "NOMBRE", 80);
    Table3.setIndexName(QStringLiteral("ABREV"));
    QRExprAbrev.setExpression(Table1, QStringLiteral("ABREV"));
    QRExprNombre.setExpression(Table1, QLatin1String(listado->nombre));
    LabelTitulo.setCaption(TextoInforme(listado->clave, listado->defecto));

    const QString sesiones = TextoInforme("SSesiones", "Sesiones");
    const ColumnaLinea columnas[] = {
        {3, 30, TextoInforme("SNum", "N\xBA"), nullptr, 0, 0},
        {35, 0, TextoInforme("SAsig", "Asig."), "NOMBRE", 2, 225},
        {229, 0, TextoInforme("SGrupo", "Grupo"), "GRUP", 229, 90},
        {326, 0, TextoInforme("SProf", "Prof."), "PROF", 327, 90},
        {428, 0, TextoInforme("SAula", "Aula"), nullptr, 0, 0},
        {614, 0, QStringLiteral("N\u00BAH"), "NHORAS", 616, 20},
        {639, 0, sesiones, "SESI", 638, 78},
        {762, 0, QStringLiteral("NALUM"), "NALUM", 761, 21},
        {787, 0, QStringLiteral("TIPO"), "TIPO", 787, 13},
        {801, 0, QStringLiteral("NCon"), "NCON", 802, 31},
        {834, 0, QStringLiteral("NConFlex"), "NCONFLEX", 835, 31},
        {879, 0, TextoInforme("SNivel", "Nivel"), "NIVELCON", 880, 31},
        {925, 0, sesiones + TextoInforme("SCon", "Con"), "SESICON", 925, 67},
    };
    for (const ColumnaLinea &c : columnas) {
        TituloEn(c.titulo, 27, c.texto, c.derecha);
        // A null campo prints the title alone; the Aula value is added after the loop.
        if (c.campo)
            CampoDeLinea(c.x, 4, c.ancho, c.campo);
    }
    // Five room fields in one text: from 429 for 180 it ends at 609, short of the next title at
    // 614.
    CampoEn<ExpressionText>(429, 4, 180)
        .setExpression(Table2, QStringLiteral("AULA0+' '+AULA1+' '+AULA2+' '+AULA3+' '+AULA4"));
    AbrirTablas();
    Table3.open();
    QR.setUnits(Units::Millimetres);
}

TFormEstructPr::~TFormEstructPr()
{
    Table3.close();
}
