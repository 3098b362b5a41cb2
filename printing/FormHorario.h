#pragma once

// The report that prints one teacher's, group's or room's timetable per
// detail band: the page header, the row of day names, the column of hours,
// and for every day, row, time frame and entry of a cell the labels and
// rectangles the record pass fills. Everything is made once, by the
// builder; the records only show, hide, move and caption it.

#include "core/ModeloCelda.h"
#include "platform/dbase/Table.h"
#include "platform/report/Component.h"
#include "platform/report/Report.h"
#include "printing/FilasHorario.h"
#include "solution/ElementoCelda.h"

#include <QStringList>

#include <array>
#include <vector>

struct NomAsg;
struct Sesion;

// The teacher (tipo 1), group (2) or room (3) whose timetable shows piece
// p; -1 when it has none.
int DuenoImpreso(const Sesion &p, int tipo);

class TFormHorario
{
public:
    // The page set-up: paper, margins and columns of modelo as they are (a
    // column count below 1 gives one column), the logos logo1..logo4 of the
    // program folder, ".jpg" before ".bmp".
    TFormHorario(ModeloCelda &modelo, const FuentesModelo &fuentes, int tipo, bool imprimirColor);
    TFormHorario(const TFormHorario &) = delete;
    TFormHorario &operator=(const TFormHorario &) = delete;

    // Lays the page out from the model, in report pixels. The model's hours
    // are brought within the day first, and stay so.
    void ConstruirInforme();

    // The record pass. Every pass (the preview, a print from it, an export)
    // counts and selects from the first record again.
    void QRBeforePrint(bool &print);
    // Prints the record when its abbreviation names an entity of the core
    // table and the run's selection takes it; starts it on a page (a page
    // column) of its own when the model asks for one timetable per page.
    void DetailBandBeforePrint(report::Band &band, bool &print);
    // The comment block and the subject-list lines under a printed
    // timetable.
    void SubDetailBandNeedData(bool &more);
    void SubDetailBandBeforePrint(report::Band &band, bool &print);

    // Fills the cells of the current entity: its sessions, free texts and,
    // in empty cells, its availability mark. Only shows, hides, moves and
    // captions what the builder made.
    void LlenarCeldas();
    // Entry entrada of the cell at day dia, row fila, from session piece
    // pieza: 1 filled, -1 the piece is not the printed entity's, -2 no more
    // entries in this cell. Piece -1 writes the availability mark of an
    // empty cell into its first entry and answers -2.
    int LlenarEntrada(int pieza, int dia, int entrada, int fila);
    // Lays the rows of day dia out by what the entity has in them over the
    // week: each row as many entries high as its fullest day holds, at least
    // one, rows packed without gaps.
    void AjustarCeldas(int dia);

    // The subjects the current entity takes part in, one line per class
    // line or per subject taught by one teacher to one group, at most 200;
    // returns the line count.
    int ListaAsignaturas();

    bool HorarioEnCurso = false;    // the current record is printed
    bool ComentarioImpreso = false; // its comment block is out
    int LineaLista = 0;             // subject-list lines printed
    int NumLineasLista = 0;
    int EntidadActual = -1;         // in the core table of the kind

    report::Report QR;
    dbase::Table Tabla; // the entity table the records come from
    report::Band &DetailBand;
    report::Band &SubDetailBand;

    report::Label &LabZentowin;
    report::Label &LabCentro;
    report::Label &LabTitulo;
    report::SystemData &QRSysData1;
    report::SystemData &QRSysData2;
    report::DatabaseText &ExprAbrev;
    report::DatabaseText &ExprNombre;
    report::ExpressionText &ExprTNCG;
    report::Label &LabDepart;
    report::Label &LabTutor;
    std::array<report::Image *, 4> QRImage;
    report::Memo &MemoComent;

    // Run values, report pixels.
    double AltoLista = 0, AnchoLista = 0; // the letter "O" of the lists, height + 2
    double AltoFila0 = 0;                 // the day row and each hour label
    double AltoCelda = 0;
    double AnchoDia = 0;
    double AnchoHoras = 0;
    int AnchoUtil = 0; // one page column
    int AltoRejilla = 0;
    FilasHorario Filas;
    MarcosImpresos Marcos;
    bool DesbordaBanda = false; // a cell ends below the band

    // One entry of a cell: its white back, a label per cell element, and
    // the overlay for free-text lines.
    struct Entrada
    {
        report::Shape *Recuadro = nullptr;
        std::vector<report::Label *> Elementos;
        report::Label *Superpuesta = nullptr;
    };
    struct Celda
    {
        report::Shape *Recuadro = nullptr;
        std::vector<Entrada> Entradas;
    };
    // [frame][day][row]; no cell where the row is not shown.
    Celda *celda(int marco, int dia, int fila);
    report::Label *etiquetaHora(int marco, int fila) { return m_horas[marco][fila]; }
    const std::vector<report::Label *> &etiquetasDia() const { return m_dias; }
    report::Label *fondoHoras() const { return m_fondoHoras; }
    const std::array<report::Label *, 4> &etiquetasLista() const { return m_lista; }

    ModeloCelda &modelo() const { return m_modelo; }
    int tipo() const { return m_tipo; }
    QFont fuente(int slot) const;

private:
    void Cabecera();
    void EtiquetasDias();
    void EtiquetasHoras();
    void Celdas();
    void EtiquetasLista();
    void LineaDeLista(report::Band &band);
    void LimpiarCeldas();
    void HorasDelMarco();
    void OcupantesDelDia();
    void LlenarCelda(int dia, int fila, int marco);
    void CeldasVacias(int dia);
    int RecorrerEntradas(int ocupante, int dia, int fila, int n);
    void MostrarRecuadro(Celda &celda, int marco);
    void MostrarEntrada(const Celda &celda, Entrada &entrada, const NomAsg *materia);
    int EntradasEnCelda(int dia, int fila) const;
    int TextoEn(int dia, int fila) const;
    bool TextoVisible(int texto) const;
    bool DosMarcos() const;
    int PrimeraFila() const { return 2 * (m_modelo.HoraDesde - 1); }
    report::Label &CrearEtiqueta(report::Band &band, double left, double top, double width, double height, double clip);
    report::Shape &CrearRecuadro(double left, double top, double width, double height, const QColor &color);
    bool Borrador() const { return m_modelo.Borrador != 0; }
    double TopeRejilla() const { return m_modelo.AltoCabecera + 5 + AltoFila0; }
    double AnchoEtiquetaHoras(int marco) const;
    // "Tutor:" and the name of the teacher whose abbreviation tutor is, or
    // tutor itself when no teacher has it.
    QString LineaTutor(const QByteArray &tutor) const;

    ModeloCelda &m_modelo;
    const FuentesModelo &m_fuentes;
    int m_tipo;
    bool m_color;
    std::vector<Celda> m_celdas; // [frame][day][row]
    report::Label *m_horas[NumMarcos][FilasMarco] = {};
    std::vector<report::Label *> m_dias;
    report::Label *m_fondoHoras = nullptr;
    std::array<report::Label *, 4> m_lista = {};
    std::array<ElementoCelda, NumElementosCelda> m_codigos = {};
    std::array<bool, NumElementosCelda> m_conCodigo = {}; // two characters or more
    report::FramePen m_pluma = report::FramePen::Solid;
    // Per record: the entity's free texts and availability over the week,
    // the frames the solution window shows, the session shown in each frame
    // and row of the day, the entries of each row.
    std::vector<int> m_textos;
    char m_patron[MaxSlots] = {};
    bool m_verMarco[NumMarcos] = {true, true};
    int m_ocupante[NumMarcos][FilasMarco] = {};
    int m_entradasFila[FilasMarco] = {};
    // Subject abbreviation, subject name, group abbreviation, teacher name.
    std::array<QStringList, 4> m_lineasLista;
};
