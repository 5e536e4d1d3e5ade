/*
 * Builds the text of the document type that the exchange files name and encodes it for delivery.
 * Two tables drive it: containers pair an element with its content model, and leaves are the
 * elements that hold only text. ExchangeDtdLines writes the XML declaration and then one element
 * declaration per table entry, and ExchangeDtdBytes encodes those lines. No state is kept between
 * calls.
 */
#include "exchangedtd.h"
#include "textfile.h"

QString ExchangeDtdName() { return QStringLiteral("B1314_02.DTD"); }

QStringList ExchangeDtdLines()
{
    QStringList lines;
    lines << QStringLiteral("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>");
    // Containers, in the order of the document.
    const char *const containers[][2] = {
        {"単孔を利用した透水試験データシート情報", "(標題情報, 試験情報, コメント?)"},
        {"標題情報", "(試験コード, 試験名称, 規格番号, 基準番号, 調査件名, 試験開始年月日, 試験終了年月日, "
                     "試験者, 調査業者名, 発注機関名称, 位置情報)"},
        {"位置情報", "(地点名, フォルダ名, 経度, 緯度, 経緯度取得方法, 経緯度読取精度, 測地系, 標高, "
                     "ローカル座標?, 上端深度, 下端深度)"},
        {"経度", "(経度_度, 経度_分, 経度_秒)"},
        {"緯度", "(緯度_度, 緯度_分, 緯度_秒)"},
        {"経緯度取得方法", "(経緯度取得方法_コード, 経緯度取得方法_説明)"},
        // X, Y and D.L. in that order, each only when it is given.
        {"ローカル座標", "(座標定義, 座標)+"},
        {"試験情報", "(定常試験)"},
        {"定常試験", "(定常試験_試験条件, 定常試験_試験方法スケッチ?, 定常試験_試験記録+, 定常試験_試験結果)"},
        {"定常試験_試験条件", "(定常試験_試験方法, 定常試験_試験区間, 定常試験_試験区間の長さ, "
                              "定常試験_平衡水位測定, 定常試験_平衡水位, 定常試験_定常時の流量, 定常試験_天候, "
                              "定常試験_管口の高さ, 定常試験_上部離隔長L1, 定常試験_上部離隔長L2, "
                              "定常試験_試験区間の孔径, 定常試験_定常時の水位, 定常試験_定常時の水位差)"},
        {"定常試験_試験区間", "(定常試験_上端深度, 定常試験_下端深度)"},
        {"定常試験_試験記録", "(定常試験_経過時間, 定常試験_流量, 定常試験_水位測定管内水位, 定常試験_水位差)"},
        {"定常試験_試験結果", "(定常試験_透水係数)"},
    };
    // A name used in a content model above must be declared exactly once, either here or as a
    // container, or documents holding it are no longer valid. #PCDATA also matches empty content,
    // so a value left blank still conforms.
    const char *const leaves[] = {
        "試験コード", "試験名称", "規格番号", "基準番号", "調査件名", "試験開始年月日", "試験終了年月日",
        "試験者", "調査業者名", "発注機関名称", "地点名", "フォルダ名", "経度_度", "経度_分", "経度_秒",
        "緯度_度", "緯度_分", "緯度_秒", "経緯度取得方法_コード", "経緯度取得方法_説明", "経緯度読取精度",
        "測地系", "標高", "座標定義", "座標", "上端深度", "下端深度", "定常試験_試験方法",
        "定常試験_上端深度", "定常試験_下端深度", "定常試験_試験区間の長さ", "定常試験_平衡水位測定",
        "定常試験_平衡水位", "定常試験_定常時の流量", "定常試験_天候", "定常試験_管口の高さ",
        "定常試験_上部離隔長L1", "定常試験_上部離隔長L2", "定常試験_試験区間の孔径", "定常試験_定常時の水位",
        "定常試験_定常時の水位差", "定常試験_試験方法スケッチ", "定常試験_経過時間", "定常試験_流量",
        "定常試験_水位測定管内水位", "定常試験_水位差", "定常試験_透水係数", "コメント",
    };
    // Entries 0 and 1 get the attribute line purely by their position, so another container placed
    // at the front of the table would take the attribute from one of them.
    int index = 0;
    for (const auto &c : containers) {
        const QString name = QString::fromUtf8(c[0]);
        lines << QStringLiteral("<!ELEMENT %1 %2>").arg(name, QString::fromUtf8(c[1]));
        // The root and the title block carry the version of the document type.
        if (index++ < 2)
            lines << QStringLiteral("<!ATTLIST %1 DTD_version CDATA #FIXED \"02\">").arg(name);
    }
    for (const char *leaf : leaves)
        lines << QStringLiteral("<!ELEMENT %1 (#PCDATA)>").arg(QString::fromUtf8(leaf));
    return lines;
}

QByteArray ExchangeDtdBytes() { return EncodeLines(ExchangeDtdLines()); }
