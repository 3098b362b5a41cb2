/*
 * Drives a real QFileDialog through DialogoArchivo. That call blocks until the dialog closes, so
 * each test first schedules its action with alAbrirse and then makes the call; the action copies
 * the dialog's state into locals and ends it by accepting or rejecting. The fixture installs the
 * on-screen presenter and restores the earlier one.
 */
#include "platform/DialogoArchivo.h"
#include "platform/DialogoArchivoOnScreen.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>

#include "support/QtPrinting.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Acts on the file dialog once it is on screen.
void alAbrirse(std::function<void(QFileDialog &)> accion)
{
    // The timer fires once an event loop runs, which here is the dialog's own, so it must be set
    // before DialogoArchivo is called.
    QTimer::singleShot(0, [accion = std::move(accion)] {
        auto *dialogo = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialogo, nullptr);
        accion(*dialogo);
    });
}

class DialogoEnPantalla : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        // Setting an empty presenter returns the one in force; this has to come before
        // showFileDialogsOnScreen replaces it.
        anterior = setFileDialogPresenter({});
        showFileDialogsOnScreen();
    }
    void TearDown() override { setFileDialogPresenter(std::move(anterior)); }

    QTemporaryDir carpeta;
    FileDialogPresenter anterior;
};

TEST_F(DialogoEnPantalla, SalvarMuestraCarpetaFiltroYNombreYDevuelveLaRutaElegida)
{
    FileDialogRequest r;
    r.kind = FileDialogRequest::Save;
    // Differs from the folder in name, so that the test can tell which of the two is used.
    r.folder = QDir::rootPath();
    r.filter = QStringLiteral("Archivos de datos de Zentos  (anonimo.dat)|*.dat|Todos|*.dat;*.cfg");
    r.name = carpeta.path() + QStringLiteral("/anonimo.dat");
    r.defaultExt = QStringLiteral("dat");
    QStringList filtros;
    QString directorio;
    alAbrirse([&](QFileDialog &d) {
        filtros = d.nameFilters();
        directorio = d.directory().absolutePath();
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        d.selectFile(QStringLiteral("centro"));
        // accept is protected in QFileDialog but public and virtual in QDialog, so the cast still
        // runs the file dialog's version.
        static_cast<QDialog &>(d).accept(); // as the dialog's own button does
    });

    const QString elegido = DialogoArchivo(r);

    // The proposed name's folder wins over the starting folder; Qt makes
    // one blank of two in a description.
    EXPECT_EQ(directorio, QDir(carpeta.path()).absolutePath());
    EXPECT_EQ(filtros, (QStringList{QStringLiteral("Archivos de datos de Zentos (anonimo.dat) (*.dat)"),
                                    QStringLiteral("Todos (*.dat *.cfg)")}));
    // "centro" was chosen without an extension and gains the one in defaultExt.
    EXPECT_EQ(elegido, QDir(carpeta.path()).absoluteFilePath(QStringLiteral("centro.dat")));
}

TEST_F(DialogoEnPantalla, CancelarDevuelveNada)
{
    FileDialogRequest r;
    r.folder = carpeta.path();
    r.filter = QStringLiteral("Archivos de datos de Zentos|*.dat");
    QString directorio;
    alAbrirse([&](QFileDialog &d) {
        directorio = d.directory().absolutePath();
        EXPECT_EQ(d.fileMode(), QFileDialog::ExistingFile);
        d.reject();
    });
    EXPECT_EQ(DialogoArchivo(r), QString());
    EXPECT_EQ(directorio, QDir(carpeta.path()).absolutePath());
}

} // namespace
