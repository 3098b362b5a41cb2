#pragma once

#include <QLayout>

#include <vector>

// What both layouts below share: the items they own, in order.
class ItemListLayout : public QLayout
{
public:
    explicit ItemListLayout(QWidget *parent = nullptr);
    ~ItemListLayout() override;
    ItemListLayout(const ItemListLayout &) = delete;
    ItemListLayout &operator=(const ItemListLayout &) = delete;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;

protected:
    std::vector<QLayoutItem *> elementos;
};

// Lays its items out left to right and starts a new row where the next one
// no longer fits, so a bar of many buttons stays whole in a narrow window.
// An item wider than a row gets the row's width and the height it asks for
// at that width: a panel laid out by another FlowLayout wraps within it.
// Each row is as high as its highest item; the items are centred in it.
class FlowLayout : public ItemListLayout
{
public:
    using ItemListLayout::ItemListLayout;

    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // The height the items take within rect's width; places them when asked.
    int disponer(const QRect &rect, bool colocar) const;
    int hueco() const;
};

// Holds widgets of which one at a time is shown, all in the same place, and
// asks for the room of the largest while any is shown: the rows of a flow
// around it do not change when one of them replaces another.
class AlternatingLayout : public ItemListLayout
{
public:
    explicit AlternatingLayout(QWidget *parent = nullptr);

    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    bool algunoVisible() const;
};
