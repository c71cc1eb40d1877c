#pragma once

#include "Model/DictionaryType.h"

#include <QAbstractItemModel>
#include <QPixmap>
#include <QRect>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class PropertiesTreeItem;
class PropertyValueSource;

// The property editor's model: a tree of property rows ("Property",
// "Value") over a source that holds the values. Roles above 256 stand for
// the key (role - 256) and read or write that key at the row's value index.
class ModelProperties : public QAbstractItemModel
{
    Q_OBJECT

public:
    using Key = DictionaryType::Key;
    static constexpr int keyRoleBase = 256;
    static constexpr std::uint32_t noAnswer = 0x80000000;

    struct ParameterColumn
    {
        const char* title;
        int kind;
        Key key;
    };

    // `markModified` runs for every value setData accepts.
    ModelProperties(std::unique_ptr<PropertiesTreeItem> root, PropertyValueSource* source,
                    std::function<void()> markModified);
    ~ModelProperties() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    PropertiesTreeItem* root() const { return m_root.get(); }
    PropertyValueSource* source() const { return m_source; }
    void setSource(PropertyValueSource* source) { m_source = source; }
    PropertiesTreeItem* itemOf(const QModelIndex& index) const;

    QVariant value(Key key, int index) const;
    int valueCount(Key key) const;
    std::uint32_t query(int number, Key key, int index) const;
    void refreshAll();

    // The parameter table's columns, keyed 1..12.
    static const std::map<int, ParameterColumn>& parameterColumns();
    static bool isParameterKey(Key key);

    // The picture of an embedded resource, and where it sits at the right
    // edge of a cell (a null rectangle without a picture).
    static QPixmap cellPixmap(const QString& resourcePath);
    static QRect cellIconRect(const QString& resourcePath, const QRect& cell);

private:
    QVariant shownValue(const PropertiesTreeItem& item, int column, int role) const;
    bool isSharedParameter(Key key) const;

    std::unique_ptr<PropertiesTreeItem> m_root;
    PropertyValueSource* m_source;
    std::function<void()> m_markModified;
};
