/*
 * Holds the shared pointers to the work windows and the replaceable factory that creates them. The
 * QPointer entries become null when their widget is destroyed. ponerMarcoDatos sets the data
 * window and its interface together.
 */
#include "shell/MarcosTrabajo.h"

#include "shell/FormAsistenteFundirHorarios.h"

QPointer<QWidget> MarcoDatos;
QPointer<QWidget> MarcoSoluc;
std::array<QPointer<QWidget>, MaxMarcosSoluc> ListaMarcoSoluc;
QPointer<QWidget> FormPref;
QPointer<QWidget> FormInfoSesion;
QPointer<QWidget> FormColorNomAsg;
QPointer<QWidget> FormDistriConex;

namespace {

FabricaMarcos porDefecto;
FabricaMarcos *instalada = &porDefecto;

} // namespace

QDialog *FabricaMarcos::CrearAsistenteFundirHorarios(QWidget &principal)
{
    return new TFormAsistenteFundirHorarios(&principal);
}

QWidget *FabricaMarcos::CrearMarcoDatos(QWidget &principal)
{
    return new MarcoDatosProvisional(&principal);
}

QWidget *FabricaMarcos::CrearMarcoSoluc(QWidget & /*principal*/)
{
    return nullptr;
}

FabricaMarcos &fabricaMarcos()
{
    return *instalada;
}

void setFabricaMarcos(FabricaMarcos *fabrica)
{
    // Null brings back the built-in factory, so fabricaMarcos has an object to return.
    instalada = fabrica ? fabrica : &porDefecto;
}

MarcoDatosProvisional::MarcoDatosProvisional(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("MarcoDatos"));
}

void ponerMarcoDatos(QWidget *ventana)
{
    MarcoDatos = ventana;
    VentanaDatos *interfaz = ventanaDatosDe(ventana);
    setVentanaDatos(interfaz);
    if (ventana)
        QObject::connect(ventana, &QObject::destroyed, [interfaz] {
            // A window destroyed after its successor was set must not clear the successor's
            // interface, hence the comparison.
            if (&ventanaDatos() == interfaz)
                setVentanaDatos(nullptr);
        });
}

VentanaDatos *ventanaDatosDe(QWidget *ventana)
{
    return dynamic_cast<VentanaDatos *>(ventana);
}

VentanaSoluc *ventanaSolucDe(QWidget *ventana)
{
    return dynamic_cast<VentanaSoluc *>(ventana);
}

int TagMarcoSoluc(const QWidget *ventana)
{
    for (int i = 0; i < MaxMarcosSoluc; ++i)
        if (ventana && ListaMarcoSoluc[std::size_t(i)] == ventana)
            return i;
    return -1;
}
