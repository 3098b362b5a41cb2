#pragma once

// The program started in a folder of its own, with a data-entry window whose
// page hooks note that they ran.

#include "ProgramaEnCarpeta.h"

#include "dataentry/Datos.h"
#include "dataentry/FabricaDatos.h"

#include "shell/Main.h"
#include "shell/ParametrosGenerales.h"

#include "database/DataMod.h"
#include "database/Error.h"

#include "core/Apila.h"
#include "core/Colocacion.h"
#include "core/Estructura.h"
#include "core/Numerar.h"
#include "core/Tablas.h"

#include "platform/Cp1252.h"
#include "platform/DialogoArchivo.h"
#include "platform/Mensaje.h"
#include "platform/Paths.h"
#include "platform/dbase/Database.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <tuple>

namespace {

std::string registro; // the page handlers run, in order

// The window with its page hooks noting that they ran.
class MarcoPrueba : public TMarcoDatos
{
public:
    using TMarcoDatos::TMarcoDatos;

    void PageControlChanging() override
    {
        registro += "Changing ";
        TMarcoDatos::PageControlChanging();
    }
    void PageControlChange() override
    {
        TMarcoDatos::PageControlChange();
        registro += "Change ";
    }
    void TabAsigShow() override
    {
        registro += "Show:TabAsig ";
        TMarcoDatos::TabAsigShow();
    }
    void TabAsigProfShow() override
    {
        registro += "Show:TabAsigProf ";
        TMarcoDatos::TabAsigProfShow();
    }
    void TabGruposShow() override
    {
        registro += "Show:TabGrupos ";
        TMarcoDatos::TabGruposShow();
    }
    void ConexATabla() override { registro += "ConexATabla "; }
};

class SolucPrueba : public QWidget, public VentanaSoluc
{
public:
    explicit SolucPrueba(QWidget *parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    void Refrescar() override {}
    int Vista() const override { return 1; }
    QString Pagina() const override { return QStringLiteral("TabProfe"); }
    void SituarEn(const QString &tabla, const QByteArray &abreviatura) override
    {
        registro += "SituarEn:" + tabla.toStdString() + '=' + abreviatura.toStdString() + ' ';
    }
};

class FabricaPrueba : public FabricaMarcos
{
public:
    QWidget *CrearMarcoDatos(QWidget &principal) override
    {
        return new MarcoPrueba(dynamic_cast<TMainForm &>(principal));
    }
    QWidget *CrearMarcoSoluc(QWidget &principal) override { return new SolucPrueba(&principal); }
};

template <std::size_t N>
void poner(char (&campo)[N], const char *texto)
{
    setField(campo, QByteArrayView(texto));
}

// The program started in a folder of its own, its data-entry window made
// again for each test in the mode the test asks.
class VentanaDatosTest : public ProgramaEnCarpeta
{
protected:
    void SetUp() override
    {
        arrancar(fabrica, QSize(1000, 700), Nucleo::ComoEsta);
        registro.clear();
    }

    TMainForm &ventana() { return principal(); }

    MarcoPrueba &crear(int modo = 0)
    {
        ventana().CrearMarcoDatos(modo);
        QCoreApplication::processEvents();
        registro.clear();
        return *dynamic_cast<MarcoPrueba *>(MarcoDatos.data());
    }

    MarcoPrueba &marco() { return *dynamic_cast<MarcoPrueba *>(MarcoDatos.data()); }

    QAction *orden(const char *nombre)
    {
        auto *menu = ventana().findChild<QMenuBar *>(QStringLiteral("MenuDatos"));
        if (auto *submenu = menu->findChild<QMenu *>(QLatin1String(nombre)))
            return submenu->menuAction();
        return menu->findChild<QAction *>(QLatin1String(nombre));
    }

    // A row written as the pages fill their tables: the row events stand aside.
    static void fila(dbase::Table &tabla, std::initializer_list<std::pair<const char *, QByteArray>> campos)
    {
        ++DataMod->CargandoTablas;
        tabla.append();
        for (const auto &[campo, valor] : campos)
            tabla.fieldByName(campo).setBytes(valor);
        tabla.post();
        --DataMod->CargandoTablas;
    }

    // A school of one subject, group, teacher and room, and one two-hour line
    // of grupo, in the core and on the lines page.
    static Asig &escuelaDeUnaLinea(const char *grupo)
    {
        const auto entidad = [](std::vector<Entidad> &tabla, int &cuenta, const char *abrev) {
            Entidad &e = tabla[std::size_t(cuenta)];
            e.ID = cuenta++;
            setField(e.ABREV, QByteArrayView(abrev));
            std::memset(e.Cuad, '.', sizeof e.Cuad);
        };
        NomAsgs[0].ID = 0;
        poner(NomAsgs[0].ABREV, "MAT");
        NomAsgs[0].POND = 1;
        NNomAsgs = 1;
        entidad(Grupos, NGrupos, "1A");
        poner(Grupos[0].DatosGrupo.NIVEL, "ESO");
        poner(Grupos[0].DatosGrupo.CURSO, "1");
        poner(Grupos[0].DatosGrupo.GRUPO, "A");
        entidad(Profes, NProfes, "ANA");
        entidad(Aulas, NAulas, "A1");
        Asig &a = Asigs[0];
        a.ID = 0;
        poner(a.ASIG, "MAT");
        poner(a.GRUP, grupo);
        poner(a.PROF, "ANA");
        poner(a.AULA[0], "A1");
        poner(a.NHORAS, "2");
        poner(a.SESI, "11");
        NAsigs = 1;
        fila(DataMod->TablaAsig, {{"ID", "0"}, {"N", "1"}, {"ASIG", "MAT"}, {"GRUP", grupo}, {"PROF", "ANA"},
                                  {"AULA0", "A1"}, {"NHORAS", "2"}, {"SESI", "11"}});
        return a;
    }

    // The first row of the lines page changed as a fill writes it: the row events stand aside.
    static void cambiarFila(std::initializer_list<std::pair<const char *, QByteArray>> campos)
    {
        dbase::Table &t = DataMod->TablaAsig;
        ++DataMod->CargandoTablas;
        t.first();
        t.edit();
        for (const auto &[campo, valor] : campos)
            t.fieldByName(campo).setBytes(valor);
        t.post();
        --DataMod->CargandoTablas;
    }

    static std::vector<QByteArray> columna(dbase::Table &tabla, const char *campo)
    {
        std::vector<QByteArray> valores;
        for (tabla.first(); !tabla.eof(); tabla.next())
            valores.push_back(tabla.fieldByName(campo).asBytes().trimmed());
        return valores;
    }

    // The error list's rows as "TABLA:LINEA".
    std::vector<std::string> errores()
    {
        std::vector<std::string> filas;
        dbase::Table &t = datos().TablaErrores;
        for (t.first(); !t.eof(); t.next())
            if (!t.fieldByName("TEXTO").asBytes().trimmed().isEmpty())
                filas.push_back(t.fieldByName("TABLA").asBytes().trimmed().toStdString() + ':'
                                + std::to_string(t.fieldByName("LINEA").asInt()));
        return filas;
    }

    // The rows of findings, without the headings.
    std::vector<std::string> hallazgos()
    {
        std::vector<std::string> filas = errores();
        std::erase_if(filas, [](const std::string &f) { return f.ends_with(":-1"); });
        return filas;
    }

    // Double-clicks the error row written as the list's last one.
    void navegar(const char *tabla, int linea, int item)
    {
        AnotarError("hallazgo", tabla, linea, item);
        dbase::Table &t = datos().TablaErrores;
        t.last();
        QTableView *grid = marco().gridErrores;
        grid->setCurrentIndex(grid->model()->index(t.position(), 0));
        marco().gridErroresDblClick();
    }

    void clicPestana(PaginaMarco pagina)
    {
        QTabBar *barra = marco().PageControl->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(int(pagina)).center());
    }

    FabricaPrueba fabrica;
};

} // namespace
