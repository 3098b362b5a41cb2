#pragma once

// The work windows of one document: the data-entry window docked in
// PanelDat, up to ten solution windows (the first docked in PanelSol, the
// others floating above the main window) and the side tool windows docked in
// PanelInfo. The real windows live in the layers above the shell; the
// program installs their maker, and tests install fakes.
//
// Every pointer here is guarded: it is null once its window is gone, and the
// main window clears a solution window's slot as soon as the window closes.

#include "database/VentanaDatos.h"

#include <QPointer>
#include <QWidget>

#include <array>

// What the main window asks of a solution window besides being a widget.
class VentanaSoluc
{
public:
    virtual ~VentanaSoluc() = default;

    // Its grids and status line drawn again from the core.
    virtual void Refrescar() = 0;
};

// Makes the work windows. Each one is owned by principal, whose Tag the
// data-entry window reads.
class FabricaMarcos
{
public:
    virtual ~FabricaMarcos() = default;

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
