#pragma once

// The work windows of one document: the data-entry window docked in
// PanelDat, up to ten solution windows (the first docked in PanelSol, the
// others floating above the main window) and the side tool windows docked in
// PanelInfo. The real windows live in the layers above the shell; the
// program installs their maker, and tests install fakes.
//
// Every pointer here is guarded: it is null once its window is gone. A
// closed solution window frees itself when the event loop next runs; until
// then the main window no longer counts it (TMainForm::SolucAbierta,
// TMainForm::MarcoSolucActual).

#include "database/VentanaDatos.h"

#include "core/ModeloCelda.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

class QDialog;

// What the main window asks of a solution window besides being a widget.
class VentanaSoluc
{
public:
    virtual ~VentanaSoluc() = default;

    // Its grids and status line drawn again from the core.
    virtual void Refrescar() = 0;

    // The view kind of its page, 1 to 6 (one teacher, group or room; all
    // teachers, groups or rooms), 0 on a report page.
    virtual int Vista() const = 0;

    // The general font for its report grids.
    virtual void PonerFuente(const FuenteGuardada & /*fuente*/) {}
    // The objectName of the page shown ("TabProfe", "TabGrupo", ...).
    virtual QString Pagina() const { return {}; }
    // Its own table of teachers, groups or rooms ("TablaProf", "TablaGrup",
    // "TablaAula") on the row of abreviatura, searched by its index ABREV;
    // where none has it, the table stays where it was.
    virtual void SituarEn(const QString & /*tabla*/, const QByteArray & /*abreviatura*/) {}
    // Its own table of teachers, groups or rooms ordered by the index named,
    // on the row it stood on.
    virtual void OrdenarTabla(const QString & /*tabla*/, const QString & /*indice*/) {}

    // The abbreviation of the teacher (tipo 1), group (2) or room (3) shown:
    // the current row of its own table of that kind; empty when it has none.
    virtual QByteArray AbrevActual(int /*tipo*/) { return {}; }
    // Whether the timetables of teachers (tipo 1) or rooms (3) show time
    // frame marco, as the window's frame boxes say; groups show their own.
    virtual bool VerMarco(int /*tipo*/, int /*marco*/) const { return true; }
    // Whether the Print command applies to the page shown.
    virtual bool Imprimible() const { return true; }
    // The objectName of the page chosen under "Otros informes".
    virtual QString PaginaOtros() const { return {}; }
    // The teachers, groups or rooms its all-owners view lists, as indexes
    // of their table in the view's order; empty on any other view.
    virtual std::vector<int> Listadas() const { return {}; }

    // The commands of the main window's solution tool bar. On a timetable
    // page Editar and Copiar act on the grid's cell, on a report page on
    // its row.
    virtual void EditarCelda() {}
    virtual void CopiarCelda() {}
    virtual void EditarFila() {}
    virtual void CopiarFila() {}
    // The session of the current report row placed, or moved (else the
    // session of the grid's cell), by a generation run.
    virtual void PonerGenerar() {}
    virtual void MoverGenerar() {}
    virtual void Quitar() {}
    virtual void Poner() {}
    virtual void Fijar() {}
    virtual void FijarTodo() {}
    virtual void FijarHorario() {}
    virtual void Marcar() {}
    virtual void MarcarTodo() {}
    virtual void Permutar() {}
    virtual void Intercambiar() {}
    // The cell-layout dialog.
    virtual void ConfigurarCelda() {}
    // The timetable shown, or every timetable of the all-owners view, to the
    // clipboard.
    virtual void CopiarHorarioClip() {}
    virtual void CopiarHorariosClip() {}
    // The language just changed: the report tabs take its texts.
    virtual void TraducirInformes() {}
    // The report the print command lists: "sincolocar", "colocadas",
    // "fijas", "marcadas", "libres", "noprohib", "nopref", "noalter",
    // "infoprof", "profdisp" or "aulasdisp"; empty before any was shown.
    virtual QString InformeActual() const { return {}; }
};

// Makes the work windows, and the windows of the layers above the shell that
// the main window's commands open. Each one is owned by principal, whose Tag
// the data-entry window reads.
class FabricaMarcos
{
public:
    virtual ~FabricaMarcos() = default;

    // The wizard that merges two documents into the emptied core; its
    // dynamic property "Tag" is 1 once it merged.
    virtual QDialog *CrearAsistenteFundirHorarios(QWidget &principal);

    // A widget that is also a VentanaDatos. By default the empty placeholder.
    virtual QWidget *CrearMarcoDatos(QWidget &principal);
    // A widget that is also a VentanaSoluc; null while the program has none.
    virtual QWidget *CrearMarcoSoluc(QWidget &principal);
};

FabricaMarcos &fabricaMarcos();
// nullptr goes back to the default maker.
void setFabricaMarcos(FabricaMarcos *fabrica);

// The data-entry window until the real one exists: an empty page whose full
// check runs the section checks over the core.
class MarcoDatosProvisional : public QWidget, public VentanaDatos
{
public:
    explicit MarcoDatosProvisional(QWidget *parent);

    int Alto() const override { return height(); }
    int PosicionSplitErrores() const override { return m_splitErrores; }
    void SetPosicionSplitErrores(int posicion) override { m_splitErrores = posicion; }

private:
    int m_splitErrores = 0;
};

inline constexpr int MaxMarcosSoluc = 10;

// The data-entry window; the hidden one of the program's start until the
// first document replaces it.
extern QPointer<QWidget> MarcoDatos;
// The current solution window and the ten slots; a window's slot is its tag.
extern QPointer<QWidget> MarcoSoluc;
extern std::array<QPointer<QWidget>, MaxMarcosSoluc> ListaMarcoSoluc;
// The side tool windows: preferences, session information, subject colours
// and connection distribution.
extern QPointer<QWidget> FormPref;
extern QPointer<QWidget> FormInfoSesion;
extern QPointer<QWidget> FormColorNomAsg;
extern QPointer<QWidget> FormDistriConex;

// MarcoDatos := ventana, whose interface the data checks then use (see
// setVentanaDatos) until it is replaced or gone.
void ponerMarcoDatos(QWidget *ventana);

// The interfaces of a work window; null for no window.
VentanaDatos *ventanaDatosDe(QWidget *ventana);
VentanaSoluc *ventanaSolucDe(QWidget *ventana);
// The slot of a solution window, -1 for none.
int TagMarcoSoluc(const QWidget *ventana);
