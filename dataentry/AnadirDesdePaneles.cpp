// The bulk-add buttons of the teachers, rooms and groups pages, and the
// commits that follow their dialogs.

#include "dataentry/AnadirEntidades.h"
#include "dataentry/AnadirGrupo.h"
#include "dataentry/ComunDatos.h"
#include "dataentry/Datos.h"

#include "shell/Main.h"

#include "core/Tablas.h"

#include "platform/EjecutorDialogo.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// The page's table frozen while its dialog runs, then the document marked changed.
template <class Dialogo>
void ejecutar(TMarcoDatos &marco, dbase::Table &tabla, Dialogo *&global)
{
    tabla.disableControls();
    {
        Dialogo dialogo(&marco);
        global = &dialogo;
        TMainForm::TraducirForm(dialogo);
        EjecutarDialogo(dialogo);
        global = nullptr;
    }
    tabla.enableControls();
    ArchivoModificado = 1;
    marco.DatosCambiados = 1;
    marco.FilasCambiadas = 1;
}

} // namespace

void TMarcoDatos::crearBotonesAnadir()
{
    const std::tuple<QWidget *, const char *, const char *, void (TMarcoDatos::*)()> botones[] = {
        {Panel1, "BAnadirProfes", "A\xF1" "adir profesores (desde plantilla)", &TMarcoDatos::BAnadirProfesClick},
        {Panel2, "BAnadirGrupo", "A\xF1" "adir Grupo (desde plantilla)", &TMarcoDatos::BAnadirGrupoClick},
        {Panel3, "BAnadirAulas", "A\xF1" "adir aulas (desde plantilla)", &TMarcoDatos::BAnadirAulasClick},
    };
    for (const auto &[panel, nombre, titulo, alPulsar] : botones) {
        auto *boton = new QPushButton(fromCp1252(titulo), panel);
        boton->setObjectName(QString::fromLatin1(nombre));
        connect(boton, &QPushButton::clicked, this, alPulsar);
        auto *rejilla = static_cast<QGridLayout *>(panel->layout());
        rejilla->addWidget(boton, rejilla->rowCount(), 1, 1, 2, Qt::AlignLeft);
    }
}

void TMarcoDatos::BAnadirProfesClick()
{
    dbase::Table &tabla = dm().TablaProf;
    ProfesAMemoria();
    ejecutar(*this, tabla, FormAnadirProfes);
    ProfesAMemoria();
}

void TMarcoDatos::BAnadirAulasClick()
{
    ejecutar(*this, dm().TablaAula, FormAnadirAulas);
    AulasAMemoria();
}

void TMarcoDatos::BAnadirGrupoClick()
{
    TDataMod &d = dm();
    ejecutar(*this, d.TablaGrup, FormAnadirGrupo);
    // Subject names, groups, then lines, as every commit runs them: the new
    // lines find their group at once.
    NomAsgsAMemoria();
    protegido([&] {
        if (!d.TablaAsig.isActive())
            d.TablaAsig.open();
        d.TablaAsig.setIndexName(QStringLiteral("N"));
    });
    GruposAMemoria();
    AsigsAMemoria();
}
