/*
 * Checks which encoding a byte string is read in, by comparing the decoded text with a table of
 * expected texts. Qt Test runs the test slot once for each row of the slot with the same name plus
 * "_data", and QFETCH picks up that row's columns.
 */
#include "ui/text_decode.h"

#include <QtTest>
#include <string>

#include "ui_tests.h"

namespace tarnbeck::test {
namespace {

class TextDecodeTest : public QObject {
  Q_OBJECT

 private slots:
  void DecodesUtf8WhenValidElseLatin1_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << QByteArray("/index.html") << QStringLiteral("/index.html");
    QTest::newRow("empty") << QByteArray() << QString();
    QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9") << QStringLiteral("caf\u00e9");
    QTest::newRow("four-byte utf-8") << QByteArray("\xf0\x9f\x98\x80") << QString::fromUcs4(U"\U0001F600");
    QTest::newRow("latin-1") << QByteArray("caf\xe9") << QStringLiteral("caf\u00e9");
    // One bad byte makes the whole text Latin-1, the valid sequence included.
    QTest::newRow("mixed") << QByteArray("\xc3\xa9 \xe9") << QStringLiteral("\u00c3\u00a9 \u00e9");
    // Two bytes for U+002F, which fits in one: UTF-8 forbids the longer form, so each byte becomes
    // a Latin-1 character.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QStringLiteral("\u00c0\u00af");
    // The bytes work out to U+D800, a surrogate, which UTF-8 may not encode.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QStringLiteral("\u00ed\u00a0\u0080");
    QTest::newRow("cut sequence") << QByteArray("ab\xc3") << QStringLiteral("ab\u00c3");
    QTest::newRow("byte-order mark kept") << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\ufeffx");
  }

  void DecodesUtf8WhenValidElseLatin1() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::string raw(bytes.constData(), static_cast<size_t>(bytes.size()));
    QCOMPARE(DecodeText(raw), text);
    // Checking first and decoding with the result must give the same text as the single call.
    QCOMPARE(DecodeTextAs(raw, IsValidUtf8(raw)), text);
  }
};

}  // namespace

int RunTextDecodeTests(int argc, char** argv) {
  TextDecodeTest test;
  return QTest::qExec(&test, argc, argv);
}

}  // namespace tarnbeck::test

#include "text_decode_test.moc"
