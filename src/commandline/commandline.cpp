/*
 * Runs the program's jobs from a terminal and reads the arguments of a normal start with a window.
 * IsCommandLineJob tells the two apart from the raw arguments, before an application object is
 * needed. For a job, RunCommandLineJob sets up Qt and the settings folder, then RunCommandLine has
 * parseJob fill a Job and hands it to a Runner, which loads the settings and does the work. Paths
 * of written files go to the output stream, findings and complaints to the error stream, and the
 * result is the exit code. ParseCommandLine serves the window and shares only the wording of
 * complaints.
 */
#include "commandline.h"

#include "delivery/delivery.h"
#include "delivery/deliverypdf.h"
#include "sheet/sheetpdf.h"
#include "record/exchangeinfo.h"
#include "record/listtable.h"
#include "record/mdlmelko.h"
#include "record/places.h"
#include "record/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <cstdio>

namespace {

// parseJob and numberBoring enforce what this text promises, so a change to the options has to be
// made in both places.
const QString Usage = QStringLiteral(
    "使い方:\n"
    "  melkova [試験ファイル]\n"
    "      画面を開きます（試験ファイルを指定するとそのファイルを開きます）。\n"
    "  melkova --xml 試験ファイル [-o 出力ファイル]\n"
    "      データ交換用XMLファイルを作成します。出力ファイルを省くと、試験ファイルと同じ\n"
    "      フォルダに拡張子 .XML で作成します。\n"
    "  melkova --pdf 試験ファイル [--form 2003|1995] [-o 出力ファイル]\n"
    "      データシートをPDFファイルに作成します。--form を省くと設定の様式で、出力\n"
    "      ファイルを省くと、試験ファイルと同じフォルダに拡張子 .PDF で作成します。\n"
    "  melkova --deliver [一覧表設定ファイル] 出力フォルダ [--boring 系列=番号[A]]... [--keep-going]\n"
    "      一覧表の設定（省くと設定フォルダの CNTLIST.DAT）の系列ごとにボーリング\n"
    "      フォルダを作り、出力フォルダの TEST フォルダに電子成果品を作成します。\n"
    "      TEST フォルダは全体を置き換えます。各ボーリングの番号と位置は設定ファイルと\n"
    "      同じフォルダの CNTBRG.DAT から読みます。--boring 2=12A は 2 番目の系列を\n"
    "      既存孔 BRG0012A にします。作成の前にチェックし、エラーか除かれる試験が\n"
    "      あれば何も作成しません（--keep-going で作成を続けます）。\n"
    "  melkova --check [一覧表設定ファイル]\n"
    "      電子成果品のチェックだけをして、結果を表示します。\n"
    "  melkova --help\n"
    "      この説明を表示します。\n"
    "\n"
    "作成したファイルを1行に1つ、チェックの結果とエラーを標準エラー出力に表示します。\n"
    "終了コードは、すべて作成できたとき（--check ではエラーも除かれる試験もない\n"
    "とき）0、そうでないとき 1、引数が正しくないとき 2 です。\n");

// A complaint about the arguments, as the terminal shows it: the program's
// name, the complaint, and where the usage text is.
QString complaintText(const QString &complaint)
{
    return QStringLiteral("melkova: ") + complaint + QStringLiteral("\n使い方は melkova --help で表示します。\n");
}

// The arguments once sorted by parseJob. Kind can also be "--check"; "-h" is stored as "--help".
// Operands keep the order they were typed in, which deliver relies on to tell the set-up file from
// the output folder.
struct Job {
    QString Kind;        // "--xml", "--pdf", "--deliver", "--help"
    QStringList Operands;
    QString Output;      // -o
    QString Form;        // "2003" or "1995"; empty: the form of the settings
    QStringList Borings; // --boring SERIES=NUMBER[A]
    bool KeepGoing = false;
};

// Splits the arguments; returns the complaint, "" when they name a job.
QString parseJob(const QStringList &args, Job &job)
{
    if (args.isEmpty())
        return QStringLiteral("処理が指定されていません。");
    job.Kind = args.first();
    const QStringList kinds = {QStringLiteral("--xml"), QStringLiteral("--pdf"), QStringLiteral("--deliver"),
                               QStringLiteral("--check"), QStringLiteral("--help"), QStringLiteral("-h")};
    if (!kinds.contains(job.Kind))
        return QStringLiteral("不明なオプションです: %1").arg(job.Kind);
    // One spelling from here on, so the later comparisons need not know "-h".
    if (job.Kind == QLatin1String("-h"))
        job.Kind = QStringLiteral("--help");
    // Flags rather than a test for empty text, so that a second -o is refused even when the first
    // was given an empty value.
    bool haveOutput = false, haveForm = false;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--keep-going") || a == QLatin1String("--boring")) {
            if (job.Kind != QLatin1String("--deliver"))
                return QStringLiteral("%1 は %2 には使えません。").arg(a, job.Kind);
            if (a == QLatin1String("--keep-going")) {
                job.KeepGoing = true;
                continue;
            }
            if (i + 1 >= args.size())
                return QStringLiteral("%1 の後に値がありません。").arg(a);
            // May be given several times. Only collected here: the assignment is checked by
            // numberBoring, once the rows it refers to are loaded.
            job.Borings << args.at(++i);
        } else if (a == QLatin1String("-o") || a == QLatin1String("--form")) {
            const bool output = a == QLatin1String("-o");
            if (job.Kind != QLatin1String("--xml") && job.Kind != QLatin1String("--pdf"))
                return QStringLiteral("%1 は %2 には使えません。").arg(a, job.Kind);
            if (!output && job.Kind != QLatin1String("--pdf"))
                return QStringLiteral("%1 は %2 には使えません。").arg(a, job.Kind);
            if (i + 1 >= args.size())
                return QStringLiteral("%1 の後に値がありません。").arg(a);
            if ((output && haveOutput) || (!output && haveForm))
                return QStringLiteral("%1 が二度指定されています。").arg(a);
            // The next argument is taken as it stands, even with a leading dash: "-o -x" names the
            // file "-x".
            const QString value = args.at(++i);
            if (output) {
                job.Output = value;
                haveOutput = true;
            } else {
                if (value != QLatin1String("2003") && value != QLatin1String("1995"))
                    return QStringLiteral("--form は 2003 か 1995 です: %1").arg(value);
                job.Form = value;
                haveForm = true;
            }
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return QStringLiteral("不明なオプションです: %1").arg(a);
        } else {
            // A lone "-" lands here too and counts as a file name.
            job.Operands << a;
        }
    }
    // Counted after the loop because options and file names may be mixed in any order. For
    // --deliver, one operand is the output folder, and two are the set-up file followed by the
    // folder.
    const int n = int(job.Operands.size());
    if (job.Kind == QLatin1String("--help") && n != 0)
        return QStringLiteral("--help には引数がいりません。");
    if ((job.Kind == QLatin1String("--xml") || job.Kind == QLatin1String("--pdf")) && n != 1)
        return n == 0 ? QStringLiteral("試験ファイルが指定されていません。")
                      : QStringLiteral("試験ファイルは一つだけ指定してください。");
    if (job.Kind == QLatin1String("--check") && n > 1)
        return QStringLiteral("引数が多すぎます。");
    if (job.Kind == QLatin1String("--deliver") && (n < 1 || n > 2))
        return n == 0 ? QStringLiteral("出力フォルダが指定されていません。")
                      : QStringLiteral("引数が多すぎます。");
    return QString();
}

// Does one job with the settings of the program folder, loaded once when it is made. The public
// methods return the exit code and have already printed the reason for a failure. The streams are
// held by reference and must outlive the object.
class Runner {
public:
    Runner(const QString &programFolder, QTextStream &out, QTextStream &err)
        : m_folder(programFolder), m_out(out), m_err(err)
    {
        // file() joins folder and name without a separator, so the slash has to be there before
        // the first use: "/opt/m" becomes "/opt/m/", and the settings are sought at
        // "/opt/m/CSTSET.INI".
        if (!m_folder.endsWith(QLatin1Char('/')))
            m_folder += QLatin1Char('/');
        // Must run before the file is read, or it would overwrite what was read.
        InitSettings(m_settings);
        ReadSettingsFile(m_settings, file(QStringLiteral("CSTSET.INI")));
        m_info = DeliveryExchangeInfo(LoadOrganisationName(m_folder), file(QStringLiteral("CSTEXCH.INI")));
    }

    int xml(const Job &job)
    {
        TestRecord rec;
        if (!readTest(job.Operands.first(), rec))
            return CommandLinePartial;
        QString target = job.Output;
        if (target.isEmpty()) {
            const QFileInfo fi(job.Operands.first());
            // completeBaseName drops only the last extension, so "data/K1.2.DAT" gives "K1.2.XML"
            // in the folder "data".
            target = fi.dir().filePath(fi.completeBaseName() + QStringLiteral(".XML"));
        }
        FileError e;
        if (!WriteExchangeDocument(target, DeliveryExchangeDocument(rec, m_settings, m_info), &e)) {
            fileError(e);
            return CommandLinePartial;
        }
        written(target);
        return CommandLineDone;
    }

    int pdf(const Job &job)
    {
        TestRecord rec;
        if (!readTest(job.Operands.first(), rec))
            return CommandLinePartial;
        // The form of the settings unless the command names one.
        qint16 form = m_settings.SheetVersion == 1 ? 1 : 0;
        // Form 1 is the 1995 sheet, 0 the 2003 one. parseJob has let no other text through, so
        // whatever isn't "1995" here is "2003".
        if (!job.Form.isEmpty())
            form = job.Form == QLatin1String("1995") ? 1 : 0;
        const QString target = job.Output.isEmpty() ? SheetPdfPathFor(job.Operands.first()) : job.Output;
        FileError e;
        if (!WriteSheetPdf(rec, m_settings, form, LoadOrganisationName(m_folder), target, &e)) {
            fileError(e);
            return CommandLinePartial;
        }
        written(target);
        return CommandLineDone;
    }

    // Serves both --deliver and --check, so that a check judges the same plan a delivery would
    // write. The order matters: boring numbers from the command line go into the rows before the
    // rows are examined and planned, and nothing is written until the findings have been judged.
    int deliver(const Job &job)
    {
        const bool checkOnly = job.Kind == QLatin1String("--check");
        // The same count means different things: one operand is the set-up file for --check but
        // the output folder for --deliver.
        const bool namedSetup = checkOnly ? job.Operands.size() == 1 : job.Operands.size() == 2;
        const QString setupPath = namedSetup ? job.Operands.first() : file(QStringLiteral("CNTLIST.DAT"));
        // A check writes nothing, so its plan is made without an output folder.
        const QString outputFolder = checkOnly ? QString() : job.Operands.last();
        ListSetup setup;
        // Tested apart from the loading, so that a missing file and an unreadable one get
        // different messages.
        if (!QFileInfo(setupPath).isFile()) {
            error(QStringLiteral("一覧表の設定ファイルがありません: %1").arg(setupPath));
            return CommandLinePartial;
        }
        if (!LoadListSetup(setup, setupPath)) {
            error(QStringLiteral("一覧表の設定ファイルを読み込めません: %1").arg(setupPath));
            return CommandLinePartial;
        }
        QVector<DeliveryRow> rows = DeliveryRowsOf(setup, LoadBoringTable(setupPath, m_info));
        // A wrong assignment is an argument error although it is found this late, hence the exit
        // code for bad arguments.
        for (const QString &b : job.Borings)
            if (!numberBoring(rows, b))
                return CommandLineBadArguments;
        const QString problem = DeliveryRowsProblem(rows);
        if (!problem.isEmpty()) {
            error(problem);
            return CommandLinePartial;
        }
        const DeliveryPlan plan = PlanDelivery(rows, outputFolder, m_settings);
        const QVector<DeliveryFinding> findings = CheckDelivery(plan, m_info, DefaultOrganisationName());
        for (const DeliveryFinding &f : findings)
            m_err << FindingLine(f) << '\n';
        m_err << Qt::flush;
        // Omitted tests hold a delivery back just as errors do. For --check this alone decides the
        // exit code.
        const bool held = HasErrors(findings) || HasOmissions(findings);
        if (checkOnly)
            return held ? CommandLinePartial : CommandLineDone;
        // Comes before the --keep-going test, because with no test file at all there is nothing to
        // go on with.
        if (plan.TestCount() == 0) {
            error(QStringLiteral("電子成果品に入れる試験ファイルがありません。"));
            return CommandLinePartial;
        }
        if (held && !job.KeepGoing) {
            error(QStringLiteral("チェックの結果、電子成果品を作成しません（--keep-going で作成を続けます）。"));
            return CommandLinePartial;
        }
        DeliveryHooks hooks = DeliveryPdfHooks(setup, m_settings, LoadOrganisationName(m_folder));
        // Prints a path whenever the hook is called, so the list of files can grow while the
        // delivery runs. The hook captures this object and is only meant for the call below.
        hooks.Written = [this](const QString &path) { written(path); };
        const DeliveryResult result = WriteDelivery(plan, m_settings, m_info, hooks);
        if (result.Error.isSet()) {
            error(QStringLiteral("電子成果品を作成できません: %1（%2）")
                      .arg(QDir::toNativeSeparators(result.Error.Path), result.Error.Description));
            // The assurance that the TEST folder is as it was is given only when the result isn't
            // marked Busy.
            if (!result.Busy)
                error(QStringLiteral("TEST フォルダは元のままです。"));
        }
        // Complete() decides, so a delivery without an error text can still end with the partial
        // code.
        return result.Complete() ? CommandLineDone : CommandLinePartial;
    }

private:
    QString file(const QString &name) const { return m_folder + name; }

    // "--boring 2=12A": the second row of the set-up becomes BRG0012A.
    bool numberBoring(QVector<DeliveryRow> &rows, const QString &assignment)
    {
        // "2=12A" splits into series 2, number 12 and the mark A; "2=0012" gives 12 as well.
        // Without a match the number is 0, so one range test refuses both bad text and "2=0".
        static const QRegularExpression form(QStringLiteral("^([1-5])=([0-9]{1,4})([Aa]?)$"));
        const QRegularExpressionMatch m = form.match(assignment);
        const int number = m.hasMatch() ? m.captured(2).toInt() : 0;
        if (number < 1 || number > BoringNumberMax) {
            error(QStringLiteral("--boring は 系列=番号 です（例 2=12、既存孔は 2=12A）: %1").arg(assignment));
            return false;
        }
        // Looked up by SourceRow, which counts from 0, and not by position: a series without a
        // file name may have no row, which would shift the ones after it. Series 2 is the row
        // whose SourceRow is 1.
        for (DeliveryRow &r : rows)
            if (r.SourceRow == m.captured(1).toInt() - 1) {
                r.BoringNumber = number;
                // Also cleared when there is no A, so the assignment replaces both the number and
                // the kind of hole read from the table.
                r.ExistingHole = !m.captured(3).isEmpty();
                return true;
            }
        error(QStringLiteral("--boring の系列 %1 にはファイル名がありません。").arg(m.captured(1)));
        return false;
    }

    // Prints its own complaint, so callers only return the exit code. The record should be used
    // only after true.
    bool readTest(const QString &path, TestRecord &rec)
    {
        if (!QFileInfo(path).isFile()) {
            error(QStringLiteral("ファイルがありません: %1").arg(path));
            return false;
        }
        if (!ReadDeliveryTest(path, m_settings, rec)) {
            error(QStringLiteral("試験ファイルとして読み込めません: %1").arg(path));
            return false;
        }
        return true;
    }

    // Flushed line by line, so that a path shows at once and stays in step with the messages on
    // the other stream.
    void written(const QString &path) { m_out << QDir::toNativeSeparators(path) << '\n' << Qt::flush; }
    void error(const QString &text) { m_err << QStringLiteral("melkova: ") << text << '\n' << Qt::flush; }
    void fileError(const FileError &e)
    {
        error(QStringLiteral("書き込めません: %1（%2）").arg(e.Path, e.Description));
    }

    // Ends with a slash once the constructor has run.
    QString m_folder;
    QTextStream &m_out;
    QTextStream &m_err;
    AppSettings m_settings;
    ExchangeInfo m_info;
};

}  // namespace

// Reads the arguments of a start with a window: at most one test file, and no options but "--".
// Takes the list with the program's name still in front, unlike parseJob, whose list begins with
// the job.
CommandLine ParseCommandLine(const QStringList &arguments)
{
    const auto error = [](const QString &why) {
        CommandLine e;
        e.Do = CommandLine::Action::Error;
        e.Message = complaintText(why);
        return e;
    };
    CommandLine c;
    bool options = true;  // after "--" every argument is a file name
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        // Only the first "--" is special. After it, "-a.dat" is a file name, and so is a second
        // "--".
        if (options && a == QLatin1String("--")) {
            options = false;
        } else if (options && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return error(QStringLiteral("不明なオプションです: %1").arg(a));
        } else if (!c.TestFile.isEmpty()) {
            return error(QStringLiteral("開く試験ファイルは一つです。"));
        } else {
            // Made absolute against the folder the program was started in, so a later change of
            // the current folder does no harm.
            c.TestFile = QFileInfo(a).absoluteFilePath();
        }
    }
    return c;
}

bool IsCommandLineJob(int argc, char **argv)
{
    // Qt's own options ("-platform", "-style" …) have one dash and still
    // start the window.
    if (argc < 2 || !argv[1])
        return false;
    // Any word with two dashes counts as a job, known or not: a mistyped "--xlm" gets parseJob's
    // complaint in the terminal instead of opening a window.
    const QByteArray first(argv[1]);
    // "--" alone ends the options before a test file to open.
    return (first.startsWith("--") && first != "--") || first == "-h";
}

int RunCommandLine(const QStringList &args, const QString &programFolder, QTextStream &out, QTextStream &err)
{
    Job job;
    // Parsed before a Runner is made, so that help and wrong arguments are answered without
    // reading any settings.
    const QString complaint = parseJob(args, job);
    if (!complaint.isEmpty()) {
        err << complaintText(complaint) << Qt::flush;
        return CommandLineBadArguments;
    }
    if (job.Kind == QLatin1String("--help")) {
        out << Usage << Qt::flush;
        return CommandLineDone;
    }
    Runner runner(programFolder, out, err);
    if (job.Kind == QLatin1String("--xml"))
        return runner.xml(job);
    if (job.Kind == QLatin1String("--pdf"))
        return runner.pdf(job);
    return runner.deliver(job);  // --deliver and --check
}

int RunCommandLineJob(int argc, char **argv)
{
    // No window is shown: a job must run where there is no display at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Reads QT_QPA_PLATFORM as it is constructed, so the variable has to be set above. A platform
    // chosen by the user is kept.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("melkova"));
    QStringList args = QCoreApplication::arguments();
    // Drops the program's name, as parseJob expects the job first. Options Qt itself understands
    // have already been taken out by the application object.
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The settings folder the window uses: the executable's own folder for a
    // copy of its own, else the user's configuration folder.
    const QString exe = QCoreApplication::applicationDirPath();
    // Whether the folder can be written is asked only when no installed data folder is found; with
    // one, the program's own folder isn't used for settings.
    const bool writable = InstalledDataFolder(exe).isEmpty() && FolderIsWritable(exe);
    const ProgramPlaces places = ChoosePlaces(exe, writable, ConfigFolder());
    // Has to come before RunCommandLine, whose Runner reads its settings from this folder as soon
    // as it is made.
    if (!places.Portable)
        SeedProgramFolder(places.DataFolder, places.ProgramFolder);
    return RunCommandLine(args, places.ProgramFolder, out, err);
}
