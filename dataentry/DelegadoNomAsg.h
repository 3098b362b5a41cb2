#pragma once

// The cells of the subject-names grid that are no plain text: ACTIV as a
// check box storing 1 or 0, and DENIVEL and DECURSO picked from the levels
// and courses of the groups, which fill both at once.

#include "shell/GridDatos.h"

class DelegadoNomAsg : public DelegadoDatos
{
public:
    using DelegadoDatos::DelegadoDatos;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
};
