// Shows one window of the program on its own, for a picture of it as a user
// sees it (scripts/screenshot-window.sh): MostrarVentana <window objectName>.
// The working tables live in a folder of their own that goes with the
// program; the windows that show a school's data get a small one.

#include "shell/Config.h"
#include "shell/FormColor.h"
#include "shell/FormPref.h"
#include "shell/MarcoPlanti.h"
#include "shell/ParaGen.h"

#include "database/DataMod.h"
#include "database/Reinicio.h"

#include "core/Estructura.h"
#include "core/Patrones.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/report/Component.h"
#include "platform/report/Report.h"
#include "platform/report/ReportPreviewOnScreen.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

int entidad(std::vector<Entidad> &tabla, int &cuenta, const char *abrev, const char *condiciones)
{
    Entidad &e = tabla[std::size_t(cuenta)];
    e.ID = cuenta;
    setField(e.ABREV, abrev);
    std::string texto(condiciones);
    TextoAPref(e.Pref, texto.data());
    return cuenta++;
}

// A teacher, a group and a room with conditions and cells of every kind, and
// one class line between them.
void escuelaPequena()
{
    const int prof = entidad(Profes, NProfes, "ANA", "x(0,1),3p(4,6)");
    setField(Profes[std::size_t(prof)].NOMBRE, "Ana Ruiz Ortega");
    Entidad &p = Profes[std::size_t(prof)];
    for (int c : {14, 15, 26, 27})
        p.Cuad[c] = 'p';
    p.Cuad[40] = p.Cuad[41] = 'z';
    const int grup = entidad(Grupos, NGrupos, "1A", "Vo(2,3)");
    setField(Grupos[std::size_t(grup)].DatosGrupo.NIVEL, "ESO");
    setField(Grupos[std::size_t(grup)].DatosGrupo.CURSO, "1");
    setField(Grupos[std::size_t(grup)].DatosGrupo.GRUPO, "A");
    const int aula = entidad(Aulas, NAulas, "LAB", "");
    setField(Aulas[std::size_t(aula)].NOMBRE, "Laboratorio");
    for (int c = 0; c < 12; ++c)
        Aulas[std::size_t(aula)].Cuad[c] = '2';
    Aulas[std::size_t(aula)].Cuad[30] = Aulas[std::size_t(aula)].Cuad[31] = 'a';
    Aulas[std::size_t(aula)].Cuad[32] = Aulas[std::size_t(aula)].Cuad[33] = 'd';

    NomAsg &n = NomAsgs[0];
    n.ID = 0;
    setField(n.ABREV, "MAT");
    setField(n.NOMBRE, "Matem\xE1ticas");
    NNomAsgs = 1;
    Asig &a = Asigs[0];
    a.ID = 0;
    setField(a.ASIG, "MAT");
    setField(a.GRUP, "1A");
    setField(a.PROF, "ANA");
    setField(a.AULA[0], "LAB");
    setField(a.NHORAS, "4");
    a.Grupo = grup;
    a.Prof = prof;
    a.Aula = aula;
    std::string propias = "Alt";
    TextoAPref(a.Pref, propias.data());
    NAsigs = 1;
}

// The report preview over a timetable-sized page of framed rows; the window
// under it only holds the report.
class VistaPrevia : public QWidget
{
public:
    VistaPrevia()
    {
        report::showReportsOnScreen();
        m_report.setPaperSize(report::PaperSize::Custom);
        m_report.setPageWidth(254);
        m_report.setPageHeight(127);
        m_report.setUnits(report::Units::Pixels);
        report::Band &header = m_report.band(report::BandKind::PageHeader);
        header.setHeight(84);
        header.setLines(report::BandLines::frame());
        report::Label &title = header.add<report::Label>();
        title.setGeometry(80, 10, 400, 24);
        title.setCaption(QStringLiteral("Horario de los profesores"));
        report::Band &detail = m_report.band(report::BandKind::Detail);
        detail.setHeight(20);
        detail.setLines(report::BandLines::frame());
        report::Label &row = detail.add<report::Label>();
        row.setGeometry(4, 2, 300, 16);
        m_report.beforePrint = [this](bool &) { m_row = 0; };
        detail.needData = [this, &row](bool &more) {
            more = ++m_row <= 40;
            row.setCaption(QStringLiteral("Fila %1").arg(m_row));
        };
        QTimer::singleShot(0, this, [this] { m_report.preview(); });
    }

private:
    report::Report m_report;
    int m_row = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QString nombre = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir carpeta;
    TDataMod datos(carpeta.path());
    DataMod = &datos;
    if (!ReservarTablas())
        return 1;
    LeerConfig(ConfigDefecto, {});
    ReiniciarTablas(datos);

    const std::map<QString, std::function<std::unique_ptr<QWidget>()>> ventanas{
        {QStringLiteral("FormParaGen"), [] { return std::make_unique<TFormParaGen>(nullptr); }},
        {QStringLiteral("VistaPrevia"), [] { return std::make_unique<VistaPrevia>(); }},
        {QStringLiteral("FormPref"),
         [] {
             MacrosPref = 1;
             escuelaPequena();
             auto form = std::make_unique<TFormPref>(nullptr);
             form->resize(760, 640);
             form->show();
             form->ActualizarPref(PaginaPref::Asig, 0);
             form->gridPrefProf->setCurrentIndex(form->gridPrefProf->model()->index(1, 2));
             form->gridPrefProf->setFocus();
             return form;
         }},
        {QStringLiteral("MarcoPlanti"), [] { return std::make_unique<TMarcoPlanti>(nullptr); }},
        {QStringLiteral("FormColor"),
         [] {
             auto color = std::make_unique<TFormColor>(nullptr);
             color->ColorFondo = 0x80FFFF;
             color->EstiloFondo = 6;
             return color;
         }},
    };
    const auto it = ventanas.find(nombre);
    if (it == ventanas.end()) {
        std::fprintf(stderr, "usage: MostrarVentana <window>; windows:");
        for (const auto &[n, crear] : ventanas)
            std::fprintf(stderr, " %s", qPrintable(n));
        std::fprintf(stderr, "\n");
        return 2;
    }
    const std::unique_ptr<QWidget> ventana = it->second();
    ventana->show();
    ventana->activateWindow();
    const int resultado = app.exec();
    LiberarTablas();
    return resultado;
}
