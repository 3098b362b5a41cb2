/*
 * Builds the weights dialog in code and keeps its controls and the weights table in step in both
 * directions. A change typed or spun by the user goes through editar, which puts the current row
 * into edit and writes one column; a row change reported by the data source goes through
 * mostrarFila, which refills the controls. The flags m_mostrando and m_editando stop one direction
 * from setting off the other. Edits stay pending in the table until BOKClick posts them or reject
 * cancels them. Table work started from the controls runs inside protegido, so a database error
 * ends in a message and not in an exception crossing Qt.
 */
#include "generationwindow/FormConfGenAv2.h"

#include "shell/Componentes.h"
#include "shell/ErrorAplicacion.h"

#include "database/DataMod.h"

#include "core/Ajustes.h"

#include "platform/Cp1252.h"
#include "platform/dbase/DbError.h"
#include "platform/dbase/Table.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ContextoAyuda = 1110;

// DESCRIP's width in the table.
constexpr int LargoDescripcion = 141;

// A table that cannot be written tells why; the dialog stays.
template <class F>
void protegido(F &&f)
{
    // An AbortOperation ends the action without a message, a DatabaseError is shown, and any other
    // exception goes on to the caller.
    try {
        f();
    } catch (const dbase::AbortOperation &) {
    } catch (const dbase::DatabaseError &error) {
        MostrarErrorAplicacion(error.message());
    }
}

} // namespace

TFormConfGenAv2::TFormConfGenAv2(QWidget *owner) : QDialog(owner), DataSourceConfGen(&DataMod->TablaConfGen)
{
    setObjectName(QStringLiteral("FormConfGenAv2"));
    setWindowTitle(QStringLiteral("Configurar generaci\u00F3n avanzada"));
    setProperty("HelpContext", ContextoAyuda);

    LDescrip = componente<QLabel>(this, "LDescrip", QStringLiteral("Descripci\u00F3n:"));
    wwDBEditDescrip = componente<QLineEdit>(this, "wwDBEditDescrip");
    wwDBEditDescrip->setMaxLength(LargoDescripcion);
    wwDBEditDescrip->setMinimumWidth(420);
    // Returns the spin box and hands the label back through l. The captions are Cp1252 bytes,
    // which is why the accented one is written with \xF3. A stored weight outside 0 to 100 would
    // show clamped, but showing it does not write it back.
    const auto peso = [this](const char *etiqueta, const char *nombreEtiqueta, const char *nombre, QLabel *&l) {
        l = componente<QLabel>(this, nombreEtiqueta, fromCp1252(etiqueta));
        auto *s = componente<QSpinBox>(this, nombre);
        s->setRange(0, 100);
        s->setSingleStep(1);
        return s;
    };
    wwDBSpinEditHuecos = peso("Huecos:", "LHuecos", "wwDBSpinEditHuecos", LHuecos);
    wwDBSpinEditProhib = peso("Prohibiciones:", "LProhib", "wwDBSpinEditProhib", LProhib);
    wwDBSpinEditPrefer = peso("Preferencias:", "LPrefer", "wwDBSpinEditPrefer", LPrefer);
    wwDBSpinEditAlter = peso("Alternancia", "LAlter", "wwDBSpinEditAlter", LAlter);
    wwDBSpinEditPonder = peso("Ponderaci\xF3n", "LPonder", "wwDBSpinEditPonder", LPonder);
    LPeso = componente<QLabel>(this, "LPeso",
                               QStringLiteral("Peso espec\u00EDfico de las horas que incumplen las condiciones "
                                              "Se usa para elegir la mejor de las combinaciones encontradas"));
    LPeso->setWordWrap(true);
    wwDBNavigator1 = crearNavegador();
    BOK = componente<QPushButton>(this, "BOK", QStringLiteral("&OK"));
    BOK->setDefault(true);

    auto *rejilla = new QGridLayout;
    rejilla->addWidget(LDescrip, 0, 0);
    rejilla->addWidget(wwDBEditDescrip, 0, 1, 1, 3);
    int fila = 1;
    for (const auto &[etiqueta, editor] : {std::pair{LHuecos, wwDBSpinEditHuecos}, {LProhib, wwDBSpinEditProhib},
                                           {LPrefer, wwDBSpinEditPrefer}, {LAlter, wwDBSpinEditAlter},
                                           {LPonder, wwDBSpinEditPonder}}) {
        rejilla->addWidget(etiqueta, fila, 0);
        rejilla->addWidget(editor, fila, 1);
        ++fila;
    }
    // The explanation spans rows 1 to 5, beside the five weights; a further weight would need a
    // larger span.
    rejilla->addWidget(LPeso, 1, 2, 5, 2, Qt::AlignTop);
    rejilla->setColumnStretch(3, 1);
    auto *abajo = new QHBoxLayout;
    abajo->addWidget(wwDBNavigator1);
    abajo->addStretch();
    abajo->addWidget(BOK);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(rejilla);
    todo->addLayout(abajo);

    // accept is the last step of BOKClick, so when the post throws, protegido reports it and the
    // dialog stays open with the row still pending.
    connect(BOK, &QPushButton::clicked, this, [this] { protegido([this] { BOKClick(); }); });
    // textEdited comes only from the user's typing, not from setText; the valueChanged of the spin
    // boxes below comes from setValue too, which is what m_mostrando is for.
    connect(wwDBEditDescrip, &QLineEdit::textEdited, this, [this](const QString &texto) {
        editar([&](dbase::Table &t) { t.fieldByName("DESCRIP").setBytes(toCp1252(texto)); });
    });
    // p is captured by copy because the array pesos returns is gone once this loop ends, while the
    // handlers live as long as the dialog.
    for (const Peso &p : pesos())
        connect(p.editor, &QSpinBox::valueChanged, this, [this, p](int valor) {
            editar([&](dbase::Table &t) { t.fieldByName(p.columna).setInt(valor); });
        });
    DataSourceConfGen.onDataChange = [this](dbase::Field *campo) {
        // A row going into edit under the user's typing already shows what it holds.
        if (!campo && !m_editando)
            mostrarFila();
    };

    // Runs last because it fills the controls created above. When the table cannot be opened the
    // dialog is still constructed, and m_abrioTabla stays false, so the destructor closes nothing.
    protegido([this] { FormCreate(); });
}

TFormConfGenAv2::~TFormConfGenAv2()
{
    // The handler captures this, so it is detached before the close can report a change to a
    // dialog being destroyed.
    DataSourceConfGen.onDataChange = nullptr;
    if (m_abrioTabla)
        tabla().close();
}

std::array<TFormConfGenAv2::Peso, 5> TFormConfGenAv2::pesos() const
{
    return {{{wwDBSpinEditHuecos, "HUECOS"},
             {wwDBSpinEditProhib, "PROHIB"},
             {wwDBSpinEditPrefer, "PREFER"},
             {wwDBSpinEditAlter, "ALTER"},
             {wwDBSpinEditPonder, "PONDER"}}};
}

dbase::Table &TFormConfGenAv2::tabla() const
{
    return *DataSourceConfGen.table();
}

void TFormConfGenAv2::FormCreate()
{
    dbase::Table &t = tabla();
    if (!t.isActive()) {
        t.open();
        m_abrioTabla = true;
    }
    // PesosGeneracion is in the order HUECOS, PROHIB, PREFER, PONDER, ALTER.
    const std::pair<const char *, int> enVigor[] = {{"HUECOS", PesosGeneracion[PesoHuecos]},
                                                    {"PROHIB", PesosGeneracion[PesoProhib]},
                                                    {"PREFER", PesosGeneracion[PesoPrefer]},
                                                    {"PONDER", PesosGeneracion[PesoPonder]},
                                                    {"ALTER", PesosGeneracion[PesoAlter]}};
    // All five weights must match; the columns are looked up by name, so the order of this list
    // does not matter.
    const auto esLaDeVigor = [&] {
        for (const auto &[columna, valor] : enVigor)
            if (t.fieldByName(columna).asInt() != valor)
                return false;
        return true;
    };
    t.first();
    // eof is tested first so that no field is compared past the last row. Running off the end
    // means that no row matched, and the first one becomes current.
    while (!t.eof() && !esLaDeVigor())
        t.next();
    if (t.eof())
        t.first();
    mostrarFila();
}

void TFormConfGenAv2::mostrarFila()
{
    // setValue emits valueChanged, which would call editar and put a row that is merely being
    // looked at into edit.
    m_mostrando = true;
    dbase::Table &t = tabla();
    // With the table closed or empty, the description is blank and the weights show 0, without
    // touching any field.
    const bool fila = t.isActive() && !t.isEmpty();
    wwDBEditDescrip->setText(fila ? fromCp1252(t.fieldByName("DESCRIP").asBytes()) : QString());
    for (const Peso &p : pesos())
        p.editor->setValue(fila ? t.fieldByName(p.columna).asInt() : 0);
    m_mostrando = false;
}

void TFormConfGenAv2::editar(const std::function<void(dbase::Table &)> &escribir)
{
    if (m_mostrando)
        return;
    // Set before edit or append, since the row change they report would make mostrarFila overwrite
    // the control with the old value before escribir reads it into the table.
    m_editando = true;
    protegido([&] {
        dbase::Table &t = tabla();
        if (!t.isActive())
            return;
        // Only a row in Browse needs this; when it is already being edited or inserted, the new
        // value joins the same pending change.
        if (t.state() == dbase::Table::State::Browse) {
            if (t.isEmpty())
                t.append();
            else
                t.edit();
        }
        escribir(t);
    });
    // Reached after a database error too, because protegido has swallowed it; otherwise the dialog
    // would stop following the rows.
    m_editando = false;
}

QWidget *TFormConfGenAv2::crearNavegador()
{
    auto *barra = componente<QWidget>(this, "wwDBNavigator1");
    auto *fila = new QHBoxLayout(barra);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(1);
    // Each action is copied into its handler and gets the table at the moment of the click; on a
    // closed table the click does nothing. The controls are refreshed through onDataChange, not
    // from here.
    const auto boton = [&](const char *nombre, const char *simbolo, const char *sugerencia, auto &&accion) {
        auto *b = componente<QToolButton>(barra, nombre);
        b->setText(QString::fromUtf8(simbolo));
        b->setToolTip(fromCp1252(sugerencia));
        fila->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, accion] {
            protegido([&] {
                if (tabla().isActive())
                    accion(tabla());
            });
        });
    };
    boton("NavPrimero", "|<", "Primero", [](dbase::Table &t) { t.first(); });
    boton("NavAnterior", "<", "Anterior", [](dbase::Table &t) { t.prior(); });
    boton("NavSiguiente", ">", "Siguiente", [](dbase::Table &t) { t.next(); });
    boton("NavUltimo", ">|", "\xDAltimo", [](dbase::Table &t) { t.last(); });
    boton("NavInsertar", "+", "Insertar", [](dbase::Table &t) { t.insert(); });
    boton("NavBorrar", "-", "Borrar", [](dbase::Table &t) { t.remove(); });
    return barra;
}

void TFormConfGenAv2::BOKClick()
{
    dbase::Table &t = tabla();
    if (t.state() == dbase::Table::State::Edit || t.state() == dbase::Table::State::Insert)
        t.post();
    accept();
}

void TFormConfGenAv2::reject()
{
    // Only the cancel is protected: if it fails, the error is shown and the dialog closes all the
    // same.
    protegido([this] {
        dbase::Table &t = tabla();
        if (t.state() == dbase::Table::State::Edit || t.state() == dbase::Table::State::Insert)
            t.cancel();
    });
    QDialog::reject();
}
