#pragma once

#include "model/PageLayout.h"
#include "model/LayoutTree.h"

#include <optional>
#include <vector>

struct PropertyDef;

// Applies a parsed layout tree to a page, in file order: the root's lines to
// the page, each child object as a new element. Stops at the first error with
// its message; what was applied before it stays, the element being read is
// dropped, and references and fonts are not brought up to date.
class LayoutApplier
{
public:
    explicit LayoutApplier(PageLayout& layout);

    void apply(const LayoutObject& root);

private:
    struct ElementState
    {
        bool fontLinesSeen = false;
        std::optional<bool> parentFontLine;
    };
    void applyPageProperty(const LayoutProperty& property);
    void setPageValue(const QString& path, const PropertyDef& def, const LayoutValue& value);
    void applyChild(const LayoutObject& child);
    void applyElementProperty(
        LayoutElement& element, ElementState& state, int index, const LayoutProperty& property);
    void setElementValue(LayoutElement& element, ElementState& state, int index,
        const QString& path, const PropertyDef& def, const LayoutValue& value);
    void placeElement(LayoutElement element, ElementState state, std::optional<qint64> position);
    void complete();

    int findElement(const QString& name, int except = -1) const;

    PageLayout& m_layout;
    QString m_rootName;
    std::vector<std::optional<ElementState>> m_states; // parallel to the elements
    std::optional<QString> m_dataSet; // the page's reference as read, resolved at the end
};
