#pragma once

// A program folder with its working tables and an empty exchange folder,
// the core ready, messages scripted and the general parameters answered
// without a window.

#include "exchange/DialogoParametros.h"

#include "core/Ajustes.h"
#include "core/Estructura.h"
#include "core/Programa.h"
#include "core/Tablas.h"
#include "database/DataMod.h"
#include "database/Reinicio.h"
#include "shell/ParametrosGenerales.h"
#include "transfertool/TablasIntercambio.h"

#include "platform/MainWindowServices.h"
#include "platform/Mensaje.h"
#include "platform/dbase/Table.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

using Fila = std::map<QByteArray, QByteArray>;

class ImportacionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Kept so that TearDown can put it back; the environment outlives the test.
        raizAnterior = qgetenv("ZENTOS_ROOT");
        qputenv("ZENTOS_ROOT", raiz.path().toLocal8Bit());
        ASSERT_TRUE(QDir().mkpath(raiz.filePath(QStringLiteral("C/ZTEMP"))));
        ASSERT_TRUE(ReservarTablas());
        datos = std::make_unique<TDataMod>(raiz.filePath(QStringLiteral("Zentos")));
        // The folder has to exist before ReiniciarTablas works on the tables in it.
        ASSERT_TRUE(QDir().mkpath(datos->Database.folder()));
        // A plain pointer to what datos owns, so TearDown clears it before datos is destroyed.
        DataMod = datos.get();
        ReiniciarTablas(*datos);
        carpetaAnterior = std::exchange(CarpetaPrograma, datos->Database.folder());
        ztemp = std::make_unique<dbase::Database>(QStringLiteral("PruebaZtemp"), raiz.filePath(QStringLiteral("C/ZTEMP")));
        setMainWindowServices(&ventana);
        // Counts the call and takes the next queued answer; with the queue empty it accepts. One
        // queued answer and two calls give that answer, then ParametrosAceptados. The lambda holds
        // this, so it has to be removed before the fixture dies.
        dialogoAnterior = setDialogoParametros([this] {
            ++dialogos;
            const int respuesta = respuestas.empty() ? ParametrosAceptados : respuestas.front();
            if (!respuestas.empty())
                respuestas.pop_front();
            return respuesta;
        });
    }

    void TearDown() override
    {
        setDialogoParametros(dialogoAnterior);
        setMainWindowServices(nullptr);
        ztemp.reset();
        CarpetaPrograma = carpetaAnterior;
        DataMod = nullptr;
        datos.reset();
        LiberarTablas();
        EstructuraPorDefecto();
        UsarBandas = MediasHoras = 0;
        HorarioAbierto = ClavesPendientes = SesionesCreadas = 0;
        qputenv("ZENTOS_ROOT", raizAnterior);
        EXPECT_TRUE(mensajes.problems().isEmpty()) << mensajes.problems().join('\n').toStdString();
    }

    QString rutaZtemp(const QString &archivo) const { return raiz.filePath(QStringLiteral("C/ZTEMP/") + archivo); }

    // The exchange table's own fields, without those named in sin.
    static QList<dbase::FieldDef> campos(const QString &tabla, const QList<QByteArray> &sin = {})
    {
        // The result of the lookup is used directly, so tabla has to be the name of a known
        // exchange table. With sin, a test gets a table that lacks some fields.
        QList<dbase::FieldDef> lista;
        for (const dbase::FieldDef &campo : BuscarTablaIntercambio(tabla)->campos)
            if (!sin.contains(campo.name))
                lista.append(campo);
        return lista;
    }

    // Makes carpeta's table with the given fields and rows.
    static void crear(dbase::Database &carpeta, const QString &tabla, const QList<dbase::FieldDef> &definicion,
                      const std::vector<Fila> &filas)
    {
        carpeta.createTable(tabla + QStringLiteral(".DBF"), {definicion, {}});
        dbase::Table t(carpeta.name(), tabla);
        t.open();
        for (const Fila &fila : filas) {
            t.append();
            // Fields that fila doesn't name stay as append left them, so rows need to list just
            // what matters to the test.
            for (const auto &[campo, valor] : fila)
                t.fieldByName(campo).setBytes(valor);
            t.post();
        }
    }

    // An exchange table with its layout.
    void intercambio(const QString &tabla, const std::vector<Fila> &filas, const QList<QByteArray> &sin = {})
    {
        crear(*ztemp, tabla, campos(tabla, sin), filas);
    }

    // One column of a working table in physical order.
    std::vector<QByteArray> columna(const QString &tabla, QByteArrayView campo)
    {
        std::vector<QByteArray> valores;
        dbase::Table t(datos->Database.name(), tabla);
        t.open();
        for (t.first(); !t.eof(); t.next())
            valores.push_back(t.fieldByName(campo).asBytes());
        return valores;
    }

    static QByteArray bytes(const QString &ruta)
    {
        // A file that can't be opened reads as empty.
        QFile archivo(ruta);
        return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray();
    }

    // The import's status text and hourglass are gone.
    void estadoRestaurado()
    {
        EXPECT_FALSE(ventana.busy);
        // Checked first because front and back of an empty list are undefined.
        ASSERT_FALSE(ventana.statusTexts.empty());
        EXPECT_EQ(ventana.statusTexts.front(), "Importando");
        EXPECT_TRUE(ventana.statusTexts.back().isEmpty());
    }

    // Declared first and so destroyed last, after the members that work inside the folder.
    QTemporaryDir raiz;
    QByteArray raizAnterior;
    QString carpetaAnterior;
    std::unique_ptr<TDataMod> datos;
    std::unique_ptr<dbase::Database> ztemp;
    HeadlessMainWindow ventana;
    ScriptedMessages mensajes;
    DialogoParametros dialogoAnterior;
    std::deque<int> respuestas;
    // Counts calls answered by default too, so a test can tell whether the dialog was asked for at
    // all.
    int dialogos = 0;
};
