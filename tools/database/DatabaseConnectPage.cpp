/*
 * Wizard page on which the user picks one of five kinds of data source and the wizard receives the
 * connection. The radio buttons, the rows of m_rows and the Kind values share one numbering, which
 * selectKind() uses to enable a single row. The Connect... buttons connect at once through
 * connectWithDialog(); Access, ODBC and SQL Server sources are also connected when the page is
 * left, by OnKillActive() and reconnect(). The connection is held by the wizard, so coming back to
 * the page with the same source does not open it again.
 */
#include "tools/database/DatabaseConnectPage.h"

#include "platform/framework/FileDialogs.h"
#include "platform/framework/Guarded.h"
#include "platform/framework/WaitCursor.h"
#include "platform/settings/RegistryKey.h"
#include "tools/database/DBCatalogsConfig.h"
#include "tools/wizard/RadioGroup.h"
#include "tools/wizard/RecordSetLists.h"
#include "xmlutil/data/DBUtil.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace {

const QString DefaultFileKey = QStringLiteral("Software/Halvery/Lexara/Database/DefaultFile");

// Access and ODBC fall under Other as well as OLE DB, but only the kinds with a Connect... button
// are passed in here.
DBUtil::EnumDBType typeOf(CDatabaseConnectPage::Kind kind)
{
    switch (kind) {
    case CDatabaseConnectPage::SqlServer: return DBUtil::SqlServer;
    case CDatabaseConnectPage::Oracle: return DBUtil::Oracle;
    default: return DBUtil::Other;
    }
}

QComboBox *sortedCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setInsertPolicy(QComboBox::InsertAlphabetically);
    return combo;
}

// Finds the place itself because the combo's insert policy applies to text typed by the user, not
// to insertItem(). Case is ignored and equal texts go after existing ones: BETA added to Alpha,
// beta, Gamma lands at index 2. The new entry becomes the current one.
void addSorted(QComboBox &combo, const QString &text)
{
    int at = 0;
    while (at < combo.count() && QString::compare(combo.itemText(at), text, Qt::CaseInsensitive) <= 0)
        ++at;
    combo.insertItem(at, text);
    combo.setCurrentIndex(at);
}

// Makes two spellings of one file comparable by resolving links and dots. The canonical path is
// empty for a file that does not exist, so the absolute path stands in for it.
QString canonicalPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

CDatabaseConnectPage::CDatabaseConnectPage(CDBCatalogsConfig *catalogs, QWidget *parent)
    : CNGWizardPage(QStringLiteral("Database Export Wizard"), parent)
    , m_catalogs(catalogs)
    , m_sqlServer(sortedCombo(this))
    , m_oracle(sortedCombo(this))
    , m_oleDb(sortedCombo(this))
    , m_odbc(sortedCombo(this))
    , m_path(new QLineEdit(this))
    , m_user(new QLineEdit(this))
    , m_password(new QLineEdit(this))
{
    m_password->setEchoMode(QLineEdit::Password);
    auto *sources = new QGroupBox(QStringLiteral("Select Datasource"), this);
    auto *grid = new QGridLayout(sources);
    // A local layout is enough because it is only a temporary holder; the buttons have the page as
    // parent and outlive it.
    QVBoxLayout radios; // the radios move on into the grid, beside the controls they enable
    m_kinds = addRadioGroup(this, &radios,
                            {QStringLiteral("SQL Server"), QStringLiteral("Oracle"), QStringLiteral("MS Access"),
                             QStringLiteral("ODBC"), QStringLiteral("OLE DB")});
    const auto button = [this](const QString &text) { return new QPushButton(text, this); };
    QPushButton *sqlConnect = button(QStringLiteral("Connect..."));
    QPushButton *oracleConnect = button(QStringLiteral("Connect..."));
    QPushButton *oleDbConnect = button(QStringLiteral("Connect..."));
    QPushButton *browseButton = button(QStringLiteral("Browse..."));
    // The order must match the radio buttons above and the Kind values, as a row's index is
    // compared with the kind. The first control of each row goes beside its radio button.
    m_rows = {{m_sqlServer, sqlConnect},
              {m_oracle, oracleConnect},
              {m_path, browseButton},
              {m_odbc, m_user, m_password},
              {m_oleDb, oleDbConnect}};
    for (int kind = 0; kind < m_rows.size(); ++kind) {
        grid->addWidget(m_kinds->button(kind), kind, 0);
        grid->addWidget(m_rows[kind].first(), kind, 1);
        // The last control of the ODBC row is the password field, which belongs in the login box
        // below and not in this grid.
        if (kind != Odbc)
            grid->addWidget(m_rows[kind].last(), kind, 2);
    }
    auto *login = new QGroupBox(QStringLiteral("ODBC Login Details"), this);
    auto *loginGrid = new QGridLayout(login);
    loginGrid->addWidget(new QLabel(QStringLiteral("User ID"), this), 0, 0);
    loginGrid->addWidget(m_user, 0, 1);
    loginGrid->addWidget(new QLabel(QStringLiteral("Password"), this), 1, 0);
    loginGrid->addWidget(m_password, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sources);
    layout->addWidget(login);
    layout->addStretch();
    connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) { selectKind(Kind(id)); });
    connect(sqlConnect, &QPushButton::clicked, this, [this] { connectWithDialog(SqlServer); });
    connect(oracleConnect, &QPushButton::clicked, this, [this] { connectWithDialog(Oracle); });
    connect(oleDbConnect, &QPushButton::clicked, this, [this] { connectWithDialog(OleDb); });
    connect(browseButton, &QPushButton::clicked, this, &CDatabaseConnectPage::browse);
    // Needs m_kinds and m_rows to be filled. It also brings the enabled state in line with the
    // first selection, since the radio signal fires only on a click.
    selectKind(Access);
    m_path->setText(defaultDatabaseFile());
}

QString CDatabaseConnectPage::defaultDatabaseFile()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return settings::openStore(HKEY_CURRENT_USER)
        ->value(DefaultFileKey, folder + QStringLiteral("/Test.db"))
        .toString();
}

// Runs on the first activation, not in the constructor, so that building the page does not yet
// read the data sources or the catalog file. The flag is set before the filling, so a fill that
// throws is not repeated on the next visit.
void CDatabaseConnectPage::initialise()
{
    if (m_initialised)
        return;
    m_initialised = true;
    FillDataSourceCombo(*m_odbc);
    FillCatalogCombo(*m_sqlServer, m_catalogs);
}

// Null for Access and ODBC, which have no list of catalogs; connectWithDialog() relies on this to
// turn them away.
QComboBox *CDatabaseConnectPage::catalogCombo(Kind kind) const
{
    switch (kind) {
    case SqlServer: return m_sqlServer;
    case Oracle: return m_oracle;
    case OleDb: return m_oleDb;
    default: return nullptr;
    }
}

// Setting the button from code does not emit idClicked, so this does not call itself again. With
// kind Odbc its row enables the source list together with the user and password fields.
void CDatabaseConnectPage::selectKind(Kind kind)
{
    m_kinds->button(kind)->setChecked(true);
    for (int row = 0; row < m_rows.size(); ++row) {
        for (QWidget *control : m_rows.at(row))
            control->setEnabled(row == kind);
    }
}

CDatabaseConnectPage::Kind CDatabaseConnectPage::kind() const
{
    return Kind(m_kinds->checkedId());
}

void CDatabaseConnectPage::OnSetActive()
{
    initialise();
    SetWizardButtons(CNGWizard::NextButton);
}

void CDatabaseConnectPage::browse()
{
    const QString path = fw::FileDialogs::openFile(
        QString(), QString(),
        QStringLiteral("MS Access Files (*.mdb)|*.mdb|SQLite Files (*.db;*.sqlite)|*.db;*.sqlite|"));
    // An empty path means no file was chosen, and the path already entered is kept.
    if (!path.isEmpty())
        m_path->setText(path);
}

// The strings start empty and are filled by the connection call. The new catalog is listed,
// selected and handed to the catalog file's document, where it stays in memory until that is
// saved.
void CDatabaseConnectPage::connectWithDialog(Kind kind)
{
    CNGWizard *wizard = GetWizard();
    QComboBox *combo = catalogCombo(kind);
    if (!wizard || !combo)
        return;
    fw::guarded([&] {
        QString catalog;
        QString connectionString;
        QString password;
        wizard->SetConnection(DBUtil::connectToOleDB(typeOf(kind), catalog, connectionString, &password));
        // The wizard has been given the call's result by now; without a name and a connection
        // string there is just nothing to list. This return leaves only the lambda.
        if (catalog.isEmpty() || connectionString.isEmpty())
            return;
        // The match ignores case, so connecting again to Sales when sales is listed replaces the
        // entry instead of showing both.
        const int existing = combo->findText(catalog, Qt::MatchFixedString);
        if (existing >= 0)
            combo->removeItem(existing);
        addSorted(*combo, catalog);
        if (m_catalogs)
            m_catalogs->AddCatalog(typeOf(kind), catalog, connectionString, password);
    });
}

bool CDatabaseConnectPage::OnKillActive()
{
    CNGWizard *wizard = GetWizard();
    if (!wizard)
        return true;
    // Connecting may take a while; the wait cursor lives until the method returns. Leaving needs
    // both parts: reconnect() must finish without falling back to false, and the wizard must hold
    // a connection, which stops Oracle and OLE DB when nothing was connected.
    const fw::WaitCursor wait;
    return fw::guarded([&] { return reconnect(*wizard); }, false) && wizard->GetConnection() != nullptr;
}

// Opens the chosen source unless the wizard's connection is to it already.
bool CDatabaseConnectPage::reconnect(CNGWizard &wizard)
{
    const QString current = DBUtil::GetCatalogName(wizard.GetConnection());
    switch (kind()) {
    case Access: {
        const QString path = canonicalPath(m_path->text());
        // The empty test comes first so that no connection is never taken for a path. Both sides
        // are made canonical, so a relative and a full path to one existing file count as the same
        // source.
        if (current.isEmpty() || canonicalPath(current) != path)
            wizard.SetConnection(DBUtil::connectToMDB(path, m_user->text(), m_password->text()));
        break;
    }
    case Odbc: {
        // With nothing selected the source is empty; if the current name is empty too, no attempt
        // is made and OnKillActive() keeps the page open.
        const QString source = m_odbc->currentIndex() >= 0 ? m_odbc->currentText() : QString();
        if (current != source)
            wizard.SetConnection(DBUtil::connectToDatabase(source, m_user->text(), m_password->text()));
        break;
    }
    case SqlServer: {
        QString catalog = m_sqlServer->currentIndex() >= 0 ? m_sqlServer->currentText() : QString();
        if (current == catalog)
            break;
        // The stored string and password are looked up by exact name and passed along. Without a
        // catalog file, or for an unknown name, both go in empty. The variables are not const
        // because the call can fill them, as it does in connectWithDialog().
        QString password;
        QString connectionString =
            m_catalogs ? m_catalogs->GetSqlServerConnectionString(catalog, &password) : QString();
        wizard.SetConnection(DBUtil::connectToOleDB(DBUtil::SqlServer, catalog, connectionString, &password));
        break;
    }
    case Oracle:
    case OleDb: break; // only their Connect... button connects
    }
    return true;
}
