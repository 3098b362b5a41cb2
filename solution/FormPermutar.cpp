/*
 * Builds a one-row dialog whose four buttons each close it with their own result code; acting on
 * the answer, and showing it again for a further step, is left to the caller.
 */
#include "solution/FormPermutar.h"

#include <QHBoxLayout>
#include <QPushButton>

QPointer<TFormPermutar> FormPermutar;

TFormPermutar::TFormPermutar(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FormPermutar"));
    setWindowTitle(QStringLiteral("Permutar"));
    // CustomizeWindowHint with only the title asked for leaves out the close button. Escape still
    // ends the dialog with 0, which is no value of Resultado.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *fila = new QHBoxLayout(this);
    const auto boton = [this, fila](const char *nombre, const QString &texto, int resultado) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QLatin1String(nombre));
        b->setAutoDefault(false);
        fila->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
        return b;
    };
    BMarcar = boton("BMarcar", QStringLiteral("&Marcar"), Marcar);
    BPermutar = boton("BPermutar", QStringLiteral("&Permutar"), Permutar);
    BLimpiar = boton("BLimpiar", QStringLiteral("&Limpiar"), Limpiar);
    BCerrar = boton("BCerrar", QStringLiteral("&Cerrar"), Cerrar);
}

TFormPermutar::~TFormPermutar() = default;
