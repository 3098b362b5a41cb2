#include "solution/MemoLimitado.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

MemoLimitado::MemoLimitado(QWidget *parent, int maximo) : QPlainTextEdit(parent), m_maximo(maximo)
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int posicion, int, int anadidos) {
        m_inicioAnadido = posicion;
        m_finAnadido = posicion + anadidos;
    });
    connect(this, &QPlainTextEdit::textChanged, this, &MemoLimitado::recortar);
}

int MemoLimitado::largo() const
{
    const QTextDocument &d = *document();
    return d.characterCount() - 1 + d.blockCount() - 1;
}

void MemoLimitado::recortar()
{
    if (m_recortando)
        return;
    m_recortando = true;
    int inicio = m_inicioAnadido;
    int fin = std::min(m_finAnadido, document()->characterCount() - 1);
    for (int exceso = largo() - m_maximo; exceso > 0; exceso = largo() - m_maximo) {
        // Half the excess at a time: a line break cut counts two, and the
        // text ends at the limit or one below it.
        const int quitar = (exceso + 1) / 2;
        QTextCursor cursor(document());
        if (fin > inicio) {
            cursor.setPosition(std::max(inicio, fin - quitar));
            cursor.setPosition(fin, QTextCursor::KeepAnchor);
            fin = cursor.selectionStart();
        } else {
            // Nothing added left to cut: the end goes.
            cursor.movePosition(QTextCursor::End);
            cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, quitar);
        }
        cursor.removeSelectedText();
    }
    m_recortando = false;
}
