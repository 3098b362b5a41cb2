#pragma once

// Keys that do not fit a column of hours, sessions or numbers of a class
// line never reach its cell editor; '"' arrives as the half-hour mark.

#include <QByteArray>
#include <QObject>

class FiltroTeclas : public QObject
{
public:
    // Installed on the editor of column campo, which owns it.
    FiltroTeclas(QByteArray campo, QObject *parent) : QObject(parent), m_campo(std::move(campo)) {}

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QByteArray m_campo;
};
