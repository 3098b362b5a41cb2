#include "solution/InfoSesion.h"

#include "solution/Soluc2.h"

#include "shell/Main.h"

#include "platform/Cp1252.h"

#include <QLabel>
#include <QVBoxLayout>

int RecargarSinColocar = 1;

namespace {

QLabel *etiqueta(QWidget *padre, const char *nombre, const QString &texto = {})
{
    auto *l = new QLabel(texto, padre);
    l->setObjectName(QLatin1String(nombre));
    return l;
}

class SesionEditadaEnInfo : public ServiciosInfoSesion
{
public:
    void MostrarSesionEditada(QByteArrayView texto) override
    {
        if (TFormInfoSesion *info = InfoSesionAbierta())
            info->LSesEditada->setText(fromCp1252(texto));
    }
};

} // namespace

TFormInfoSesion::TFormInfoSesion(QWidget *principal)
    : QWidget(principal)
{
    setObjectName(QStringLiteral("FormInfoSesion"));
    RecargarSinColocar = 1;
    auto *columna = new QVBoxLayout(this);

    auto *arriba = new QWidget(this);
    arriba->setObjectName(QStringLiteral("Panel2"));
    auto *filaArriba = new QVBoxLayout(arriba);
    labHoras = etiqueta(arriba, "labHoras");
    labHoras->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    filaArriba->addWidget(labHoras);
    columna->addWidget(arriba);
    columna->addStretch(1);

    auto *abajo = new QWidget(this);
    abajo->setObjectName(QStringLiteral("Panel3"));
    auto *filaAbajo = new QVBoxLayout(abajo);
    LTitSesEditada = etiqueta(abajo, "LTitSesEditada", fromCp1252("Sesi\xF3n almacenada"));
    LSesEditada = etiqueta(abajo, "LSesEditada");
    filaAbajo->addWidget(LTitSesEditada);
    filaAbajo->addWidget(LSesEditada);
    columna->addWidget(abajo);
}

TFormInfoSesion *InfoSesionAbierta()
{
    return qobject_cast<TFormInfoSesion *>(FormInfoSesion.data());
}

TFormInfoSesion &InfoSesion()
{
    if (TFormInfoSesion *info = InfoSesionAbierta())
        return *info;
    auto *info = new TFormInfoSesion(MainForm);
    FormInfoSesion = info;
    if (MainForm)
        MainForm->AcoplarInfo(*info);
    return *info;
}

void MostrarSesionEditadaEnInfo()
{
    static SesionEditadaEnInfo servicios;
    setServiciosInfoSesion(&servicios);
}
