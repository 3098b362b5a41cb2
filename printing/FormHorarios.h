#pragma once

// The report that prints all teachers, groups or rooms of a solution
// window's list several to a page: one row each, the name at the left and
// the week as a strip of cells on a time axis. A week wider than the page
// prints in parts, each a pass over every row showing the next stretch of
// the week on pages of its own. Headings and cells are made once, by the
// builder; a row only shows, hides, moves and captions them.

#include "core/ModeloCelda.h"
#include "core/Tablas.h"
#include "platform/report/Component.h"
#include "platform/report/Report.h"
#include "printing/EjeHorarios.h"
#include "solution/ElementoCelda.h"

#include <array>
#include <vector>

struct Entidad;

class TFormHorarios
{
public:
    // vista: 4 all teachers, 5 all groups, 6 all rooms. The page set-up
    // comes from the model's paper and margins as they are (one column
    // whatever the model says), the logos logo1..logo4 from the program
    // folder, ".jpg" before ".bmp".
    TFormHorarios(ModeloCelda &modelo, const FuentesModelo &fuentes, int vista, bool imprimirColor);
    TFormHorarios(const TFormHorarios &) = delete;
    TFormHorarios &operator=(const TFormHorarios &) = delete;

    // Lays the report out from the model, in report pixels. The model's
    // hours are brought within the day first, and stay so.
    void ConstruirInforme();

    // The pass. Every pass (the preview, a print from it, an export)
    // starts again at the first row of the first part.
    void QRBeforePrint(bool &print);
    // One row of Entidades after the other; after the last, the first row
    // of the next part on a new page.
    void QRNeedData(bool &more);
    void DetailBandBeforePrint(report::Band &band, bool &print);
    // The day and hour headings of the page for the current part; when the
    // part has no slot left, the report ends after this pass over the rows.
    void ColocarCabecera();

    // The cells of entity entidad for the current part.
    void LlenarFila(int entidad);
    // Line linea of the cell at day dia, in-day slot slot, from session
    // piece pieza: 1 written, -1 the piece is not the row's entity's, -2 no
    // further lines in this cell. Piece -1 writes the pattern character of
    // an empty cell and answers -2.
    int RellenarCelda(int pieza, int dia, int linea, int slot);

    // The entities printed, as indexes of the view's table, in its order.
    std::vector<int> Entidades;

    report::Report QR;
    report::Band &HeaderBand;
    report::Band &DetailBand;
    report::Label &LabZentowin;
    report::Label &LabCentro;
    report::Label &LabTitulo;
    report::SystemData &QRSysData1;
    std::array<report::Image *, 4> QRImage;
    report::Label &LabNombreST;

    int FilaActual = -1;
    int NumPartes = 1;
    int ParteActual = 0;
    // Report pixels.
    double AnchoNombres = 0;
    double AltoNombre = 0;
    double AltoFila0 = 0;
    double AltoCelda = 0;
    double AnchoCelda = 0;

    EjeHorarios Eje;
    OrigenParte Origen; // of the current part
    int InicioParte[NumMarcos] = {};
    int UltimaColocada[NumMarcos] = {};

    // One line of a cell: its background, a label for each element up to
    // the last one used, and the label a free text's line prints on.
    struct Linea
    {
        report::Shape *Fondo = nullptr;
        report::Label *Texto = nullptr;
        std::vector<report::Label *> Elementos;
    };
    struct Celda
    {
        report::Shape *Marco = nullptr;
        std::vector<Linea> Lineas;
    };
    // Null where no slot is shown.
    Celda *celda(int marco, int dia, int slot);
    // Heading c of the current part (c from its first axis index).
    report::Label *etiquetaDia(int c) const;
    report::Label *etiquetaHora(int c, int marco) const;

    ModeloCelda &modelo() const { return m_modelo; }
    // 1 teachers, 2 groups, 3 rooms.
    int tipo() const { return m_vista - 3; }

private:
    void Cabecera();
    void Encabezados();
    void Celdas();
    report::Label &CrearEtiqueta(double left, double top, double width, double height);
    report::Shape &CrearRecuadro(double left, double top, double width, double height);
    QFont fuente(int slot) const;
    bool Borrador() const { return m_modelo.Borrador != 0; }
    bool DosMarcos() const;
    QColor ColorMarco(int marco) const;
    QString NombreDe(const Entidad &e) const;
    double AnchoBanda() const { return m_anchoBanda; }

    // The cell pass.
    void Mostrar(report::Component &componente);
    void OcultarFila();
    void OcupacionDeFila(int entidad);
    int SesionDeCelda(int dia, int slot, int marco) const;
    bool TextoVisible(int texto) const;
    bool SolapaMarco1(int dia, int slot) const;
    double AnchoCeldaUnida(int dia, int slot, int marco, double x, double ancho) const;
    bool CubiertaPorLaAnterior(int dia, int slot, int marco, int q) const;
    void ColocarLineas(Celda &c, double x, double ancho);
    int LineasDeSesiones(int dia, int slot, int marco);
    bool PasaMarco(int sesion, int marco) const;
    void LineasDeTexto(Celda &c, int texto, int n);

    ModeloCelda &m_modelo;
    const FuentesModelo &m_fuentes;
    int m_vista;
    bool m_color;
    double m_anchoBanda = 0;
    report::FramePen m_pluma = report::FramePen::Solid;
    int m_ultimoElemento = -1;
    std::array<ElementoCelda, NumElementosCelda> m_codigos = {};
    std::array<bool, NumElementosCelda> m_conCodigo = {}; // two characters or more
    std::vector<report::Label *> m_dias;                  // [axis index]
    std::vector<report::Label *> m_horas[NumMarcos];      // [axis index]
    std::vector<Celda> m_celdas;                          // [frame][day][slot]

    // The row being filled: its entity, the sessions of each layer, day and
    // in-day slot, its free texts and availability over the week, the
    // frames the solution window shows, what was shown for it.
    int m_entidad = -1;
    int m_ocupacion[CapasAula][MaxDias][FilasMarco];
    std::vector<int> m_textos;
    char m_patron[MaxSlots] = {};
    bool m_verMarco[NumMarcos] = {true, true};
    std::vector<report::Component *> m_mostrados;
};
