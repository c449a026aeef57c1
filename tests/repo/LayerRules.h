#pragma once
// The include rules of src/layers.txt and the check of one include against
// them.
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace q905::test {

class LayerRules {
 public:
  // Reads the table text; nullopt with *error set on a malformed table.
  static std::optional<LayerRules> Parse(const QString& text, QString* error);

  // The folders that have a line of their own.
  QStringList Folders() const { return allowed_.keys(); }

  // subFolders: the sub-folders of src ("skin/widget"); they tell a
  // sub-library's header from a header in its parent.
  void SetSubFolders(const QSet<QString>& subFolders) { subFolders_ = subFolders; }
  void SetWidgetsHeaders(const QSet<QString>& names) { widgetsHeaders_ = names; }

  // from: the including file's folder below src ("keyboard", "skin/widget").
  // Empty when allowed, else the rule the include breaks.
  QString CheckLocal(const QString& from, const QString& included) const;
  QString CheckSystem(const QString& from, const QString& header) const;

 private:
  QString SubFolderOf(const QString& path) const;
  bool MayUseWidgets(const QString& from) const;
  bool MayInclude(const QString& from, const QString& top) const;
  QString RuleText(const QString& from) const;

  QMap<QString, QStringList> allowed_;
  QStringList widgetsLine_;
  QSet<QString> subFolders_;
  QSet<QString> widgetsHeaders_;
};

}  // namespace q905::test
