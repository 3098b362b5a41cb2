#pragma once

// A plain-text memo that holds at most a number of characters, each line
// break counting two as it is stored: what is typed or pasted past the limit
// is left out.

#include <QPlainTextEdit>

class MemoLimitado : public QPlainTextEdit
{
    Q_OBJECT

public:
    MemoLimitado(QWidget *parent, int maximo);

    // The length as stored, line breaks two characters.
    int largo() const;

private:
    void recortar();

    int m_maximo;
    // The text the last change put in: where the excess is cut from.
    int m_inicioAnadido = 0;
    int m_finAnadido = 0;
    bool m_recortando = false;
};
