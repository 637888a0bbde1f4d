#include "common/ServerTestowy.h"
#include "common/Srodowisko.h"
#include "net/KlientHttp.h"
#include "net/KodyBledow.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QTimer>

#include <mutex>
#include <vector>

namespace {

struct TZadanieHttp {
  QByteArray naglowek;
  QByteArray cialo;
};

// What the test server saw, shared between its threads and the test.
struct TZapisZadan {
  std::mutex mutex;
  std::vector<TZadanieHttp> zadania;

  TZadanieHttp Czytaj(TPolaczenieTestowe &p, bool sprawdzNadmiar = false)
  {
    TZadanieHttp z;
    z.naglowek = p.CzytajDo("\r\n\r\n");
    const QByteArray znacznik = "Content-Length: ";
    const qsizetype i = z.naglowek.indexOf(znacznik);
    if (i >= 0) {
      const qsizetype koniec = z.naglowek.indexOf("\r\n", i);
      z.cialo =
          p.Czytaj(z.naglowek.mid(i + znacznik.size(), koniec - i - znacznik.size()).toLongLong());
    }
    if (sprawdzNadmiar)
      z.cialo += p.Czytaj(1, 150); // anything past the declared length would show here
    std::lock_guard<std::mutex> blokada(mutex);
    zadania.push_back(z);
    return z;
  }
  std::vector<TZadanieHttp> Kopia()
  {
    std::lock_guard<std::mutex> blokada(mutex);
    return zadania;
  }
};

QString Adres(const TSerwerTestowy &s, const QString &sciezka = QString(),
              const QString &host = QStringLiteral("127.0.0.1"))
{
  return QStringLiteral("http://%1:%2%3").arg(host, s.PortTekst(), sciezka);
}

const QByteArray kDomyslnyAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*\r\n";
const QByteArray kDomyslnyAgent = "User-Agent: Mozilla/3.0 (compatible)\r\n";

} // namespace

class TestKlientHttp : public QObject {
  Q_OBJECT
private slots:
  void naglowekZadania_data()
  {
    QTest::addColumn<bool>("post");
    QTest::addColumn<bool>("pelny");
    QTest::addColumn<QString>("sciezka");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QByteArray>("cialo");
    QTest::addColumn<QByteArray>("oczekiwany");
    const QByteArray host = "Host: 127.0.0.1\r\n";
    QTest::newRow("GET bez ścieżki")
        << false << false << QString() << QStringLiteral("127.0.0.1") << QByteArray()
        << "GET / HTTP/1.0\r\n" + kDomyslnyAccept + kDomyslnyAgent + host + "\r\n";
    QTest::newRow("GET samo zapytanie")
        << false << false << QStringLiteral("?a=1#kotwica") << QStringLiteral("127.0.0.1")
        << QByteArray()
        << "GET /?a=1 HTTP/1.0\r\n" + kDomyslnyAccept + kDomyslnyAgent + host + "\r\n";
    QTest::newRow("GET nazwa hosta") << false << false << QStringLiteral("/obraz.gif")
                                     << QStringLiteral("localhost") << QByteArray()
                                     << "GET /obraz.gif HTTP/1.0\r\n" + kDomyslnyAccept +
                                            kDomyslnyAgent + "Host: localhost\r\n\r\n";
    QTest::newRow("GET wszystkie pola")
        << false << true << QStringLiteral("/a/b?c=d") << QStringLiteral("127.0.0.1")
        << QByteArray()
        << "GET /a/b?c=d HTTP/1.0\r\nFrom: ja@kolbiny.example\r\n" + kDomyslnyAccept +
               "Referer: http://kolbiny.example/\r\n" + kDomyslnyAgent + host +
               "Pragma: no-cache\r\nIf-Modified-Since: Tue, 05 Mar 2002 14:07:09 GMT\r\n"
               "Authorization: Basic dXp5dGtvd25pazp0YWpuZQ==\r\nCookie: sesja=42\r\n"
               "Range: bytes=100-\r\n\r\n";
    QTest::newRow("POST pusty") << true << false << QStringLiteral("/appsvc/regtoken.asp")
                                << QStringLiteral("127.0.0.1") << QByteArray()
                                << "POST /appsvc/regtoken.asp HTTP/1.0\r\n" + kDomyslnyAccept +
                                       "Content-Type: application/x-www-form-urlencoded\r\n" +
                                       kDomyslnyAgent + host + "Content-Length: 0\r\n\r\n";
    QByteArray duze(100000, 'x');
    for (int i = 0; i < duze.size(); i += 7)
      duze[i] = char('a' + i % 26);
    QTest::newRow("POST z treścią")
        << true << false << QStringLiteral("/f") << QStringLiteral("127.0.0.1") << duze
        << "POST /f HTTP/1.0\r\n" + kDomyslnyAccept +
               "Content-Type: application/x-www-form-urlencoded\r\n" + kDomyslnyAgent + host +
               "Content-Length: 100000\r\n\r\n";
    QTest::newRow("POST wszystkie pola")
        << true << true << QStringLiteral("/f") << QStringLiteral("127.0.0.1")
        << QByteArray("pole=wartość")
        << "POST /f HTTP/1.0\r\nFrom: ja@kolbiny.example\r\n" + kDomyslnyAccept +
               "Referer: http://kolbiny.example/\r\n"
               "Content-Type: application/x-www-form-urlencoded\r\n" +
               kDomyslnyAgent + host +
               "Pragma: no-cache\r\nContent-Length: 14\r\n"
               "If-Modified-Since: Tue, 05 Mar 2002 14:07:09 GMT\r\n"
               "Authorization: Basic dXp5dGtvd25pazp0YWpuZQ==\r\nCookie: sesja=42\r\n"
               "Range: bytes=100-\r\n\r\n";
  }
  void naglowekZadania()
  {
    QFETCH(bool, post);
    QFETCH(bool, pelny);
    QFETCH(QString, sciezka);
    QFETCH(QString, host);
    QFETCH(QByteArray, cialo);
    QFETCH(QByteArray, oczekiwany);
    TZapisZadan zapis;
    TSerwerTestowy serwer([&](TPolaczenieTestowe &p) {
      zapis.Czytaj(p, true);
      p.Pisz("HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok");
      p.Zamknij();
    });
    TKlientHttp k;
    QString url = Adres(serwer, sciezka, host);
    if (pelny) {
      url.replace(QStringLiteral("http://"), QStringLiteral("http://uzytkownik:tajne@"));
      k.SetSender(QStringLiteral("ja@kolbiny.example"));
      k.SetReference(QStringLiteral("http://kolbiny.example/"));
      k.SetNoCache(true);
      k.SetModifiedSince(QDateTime(QDate(2002, 3, 5), QTime(14, 7, 9), Qt::UTC));
      k.SetCookie(QStringLiteral("sesja=42"));
      k.SetContentRangeBegin(QStringLiteral("100"));
    }
    k.SetURL(url);
    QBuffer odpowiedz;
    odpowiedz.open(QIODevice::WriteOnly);
    k.SetReplyStream(&odpowiedz);
    QBuffer tresc(&cialo);
    tresc.open(QIODevice::ReadOnly);
    k.SetBodyStream(&tresc);
    if (post)
      k.Post();
    else
      k.Get();
    QCOMPARE(k.StatusCode(), 200);
    QCOMPARE(k.ReasonPhrase(), QStringLiteral("OK"));
    QCOMPARE(k.ContentLength(), 2);
    QCOMPARE(odpowiedz.data(), QByteArray("ok"));
    const auto zadania = zapis.Kopia();
    QCOMPARE(zadania.size(), size_t(1));
    QCOMPARE(zadania[0].naglowek, oczekiwany);
    QCOMPARE(zadania[0].cialo, post ? cialo : QByteArray());
  }

  void odpowiedzi_data()
  {
    QTest::addColumn<QByteArray>("odpowiedz");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("powod");
    QTest::addColumn<int>("numerBledu"); // 0: no exception
    QTest::addColumn<QByteArray>("tresc");
    QTest::addColumn<QString>("typ");
    QTest::newRow("z długością")
        << QByteArray(
               "HTTP/1.1 200 OK\r\nContent-Type: Text/Plain\r\nContent-Length:   4\r\n\r\nabcd")
        << 200 << QStringLiteral("OK") << 0 << QByteArray("abcd") << QStringLiteral("text/plain");
    QTest::newRow("bez długości, same LF")
        << QByteArray("HTTP/1.0 200 Dobrze\nX-Inny: 1\n\nwiersz 1\r\nwiersz 2") << 200
        << QStringLiteral("Dobrze") << 0 << QByteArray("wiersz 1\r\nwiersz 2") << QString();
    QTest::newRow("ucięta treść") << QByteArray(
                                         "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
                                  << 502 << QStringLiteral("HTTP reply truncated") << 502
                                  << QByteArray("0123456789") << QString();
    QTest::newRow("ucięty nagłówek")
        << QByteArray("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n") << 502
        << QStringLiteral("HTTP reply truncated") << 502 << QByteArray()
        << QStringLiteral("text/plain");
    QTest::newRow("pusta odpowiedź")
        << QByteArray() << 502 << QStringLiteral("HTTP reply truncated") << 502 << QByteArray()
        << QString();
    QTest::newRow("<HTML> bez nagłówka")
        << QByteArray("<html><body>\r\nbrak usługi</body></html>\r\n") << 0 << QString() << 0
        << QByteArray("<html><body>\r\nbrak usługi</body></html>\r\n")
        << QStringLiteral("text/html");
    QTest::newRow("<HTML> bez końca wiersza")
        << QByteArray("<HTML>x") << 0 << QString() << 0 << QByteArray("<HTML>x")
        << QStringLiteral("text/html");
    QTest::newRow("404 z treścią")
        << QByteArray("HTTP/1.0 404 Not Found\r\nContent-Length: 5\r\n\r\nbrak!") << 404
        << QStringLiteral("Not Found") << 404 << QByteArray() << QString();
    QTest::newRow("zła linia statusu")
        << QByteArray("HTTP/1.0 2x0 OK\r\n\r\nabc") << 502 << QStringLiteral("Bad HTTP status line")
        << 502 << QByteArray() << QString();
    const QByteArray naGranicy(KlientHttpNajdluzsza - 1 - 3, 'a');
    QTest::newRow("wiersz 8191 bajtów")
        << "HTTP/1.0 200 OK\r\nX: " + naGranicy + "\r\n\r\nok" << 200 << QStringLiteral("OK") << 0
        << QByteArray("ok") << QString();
    QTest::newRow("wiersz 8192 bajtów")
        << "HTTP/1.0 200 OK\r\nX: " + naGranicy + "a\r\n\r\nok" << 502
        << QStringLiteral("HTTP line too long") << 502 << QByteArray() << QString();
    QTest::newRow("wiersz bez końca")
        << "HTTP/1.0 200 OK\r\nX: " + QByteArray(20000, 'b') << 502
        << QStringLiteral("HTTP line too long") << 502 << QByteArray() << QString();

    // The header block is bounded as a whole: 200 lines and 64 KiB, line ends included.
    const auto linie = [](int ile, const QByteArray &linia) {
      QByteArray n = "HTTP/1.0 200 OK\r\n";
      for (int i = 0; i < ile; ++i)
        n += linia + "\r\n";
      return n + "\r\nok";
    };
    QTest::newRow("200 linii nagłówka") << linie(199, "X-A: 1") << 200 << QStringLiteral("OK") << 0
                                        << QByteArray("ok") << QString();
    QTest::newRow("201 linii nagłówka")
        << linie(200, "X-A: 1") << 502 << QStringLiteral("HTTP header too long") << 502
        << QByteArray() << QString();
    QTest::newRow("nagłówek 64 KiB") << linie(8, "X: " + QByteArray(8000, 'c')) << 200
                                     << QStringLiteral("OK") << 0 << QByteArray("ok") << QString();
    QTest::newRow("nagłówek ponad 64 KiB")
        << linie(9, "X: " + QByteArray(8000, 'c')) << 502 << QStringLiteral("HTTP header too long")
        << 502 << QByteArray() << QString();
    // So is the body, 1 MiB by default, whether or not its length is declared.
    const QByteArray mebibajt(TKlientHttp::DomyslnaNajdluzszaTresc, 'd');
    QTest::newRow("treść 1 MiB") << "HTTP/1.0 200 OK\r\n\r\n" + mebibajt << 200
                                 << QStringLiteral("OK") << 0 << mebibajt << QString();
    QTest::newRow("treść ponad 1 MiB")
        << "HTTP/1.0 200 OK\r\n\r\n" + mebibajt + "e" << 502
        << QStringLiteral("HTTP reply too long") << 502 << mebibajt << QString();
    QTest::newRow("zapowiedziana treść ponad 1 MiB")
        << "HTTP/1.0 200 OK\r\nContent-Length: 1048577\r\n\r\n" + mebibajt + "e" << 502
        << QStringLiteral("HTTP reply too long") << 502 << mebibajt << QString();
  }
  void odpowiedzi()
  {
    QFETCH(QByteArray, odpowiedz);
    QFETCH(int, status);
    QFETCH(QString, powod);
    QFETCH(int, numerBledu);
    QFETCH(QByteArray, tresc);
    QFETCH(QString, typ);
    TZapisZadan zapis;
    TSerwerTestowy serwer([&](TPolaczenieTestowe &p) {
      zapis.Czytaj(p);
      p.Pisz(odpowiedz);
      p.Zamknij();
    });
    TKlientHttp k;
    k.SetURL(Adres(serwer, QStringLiteral("/x")));
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    k.SetReplyStream(&bufor);
    int numer = 0;
    QString komunikat;
    try {
      k.Get();
    } catch (const EBladHttp &e) {
      numer = e.Numer();
      komunikat = e.Message();
    }
    QCOMPARE(numer, numerBledu);
    if (numerBledu != 0)
      QCOMPARE(komunikat, powod);
    QCOMPARE(k.StatusCode(), status);
    QCOMPARE(k.ReasonPhrase(), powod);
    QCOMPARE(bufor.data(), tresc);
    QCOMPARE(k.ContentType(), typ);
    QVERIFY(!k.Zajety());
  }

  // A reset is no end of a reply: only an orderly close ends a body of undeclared length.
  void resetNieKonczyOdpowiedzi_data()
  {
    QTest::addColumn<QByteArray>("odpowiedz");
    QTest::newRow("treść bez długości") << QByteArray("HTTP/1.0 200 OK\r\n\r\npoczątek");
    QTest::newRow("ucięta treść z długością")
        << QByteArray("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nabc");
    QTest::newRow("sam nagłówek") << QByteArray("HTTP/1.0 200 OK\r\n\r\n");
    QTest::newRow("<HTML> bez nagłówka") << QByteArray("<html><body>częś");
  }
  void resetNieKonczyOdpowiedzi()
  {
    QFETCH(QByteArray, odpowiedz);
    TZapisZadan zapis;
    TSerwerTestowy serwer([&](TPolaczenieTestowe &p) {
      zapis.Czytaj(p);
      p.Pisz(odpowiedz);
      p.Spij(100); // the bytes are there before the reset
      p.Resetuj();
    });
    TKlientHttp k;
    k.SetURL(Adres(serwer, QStringLiteral("/x")));
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    k.SetReplyStream(&bufor);
    try {
      k.Get();
      QFAIL("a reset reply was taken for a whole one");
    } catch (const EBladHttp &e) {
      QCOMPARE(e.Numer(), 502);
      QVERIFY2(e.Message().startsWith(QStringLiteral("HTTP reply truncated")),
               qPrintable(e.Message()));
    }
    QVERIFY(!k.Zajety());
  }

  void blad500KonczyPoNaglowku()
  {
    std::atomic<bool> klientZamknal{false};
    TZapisZadan zapis;
    TSerwerTestowy serwer([&](TPolaczenieTestowe &p) {
      zapis.Czytaj(p);
      p.Pisz("HTTP/1.1 500 Internal Error\r\nContent-Type: text/html\r\n\r\n");
      klientZamknal = p.CzekajNaZamkniecie(3000);
      if (!klientZamknal)
        p.Pisz("<p>opis awarii</p>");
    });
    TKlientHttp k;
    k.SetURL(Adres(serwer, QStringLiteral("/")));
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    k.SetReplyStream(&bufor);
    try {
      k.Get();
      QFAIL("no exception");
    } catch (const EBladHttp &e) {
      QCOMPARE(e.Message(), QStringLiteral("Internal Error"));
      QCOMPARE(e.Numer(), 500);
    }
    QCOMPARE(k.StatusCode(), 500);
    QVERIFY(bufor.data().isEmpty());
    QTRY_VERIFY(klientZamknal.load());
  }

  void nieznanyHost()
  {
    TKlientHttp k;
    k.SetURL(QStringLiteral("http://nieistniejacy-host.invalid/appsvc/regtoken.asp"));
    try {
      k.Get();
      QFAIL("no exception");
    } catch (const EBladHttp &e) {
      QCOMPARE(e.Message(), QStringLiteral("can't resolve hostname to IP address"));
      QCOMPARE(e.Numer(), 404);
    }
    QCOMPARE(k.StatusCode(), 404);
  }

  void odmowaPolaczenia()
  {
    TPortBezSerwera port;
    TKlientHttp k;
    k.SetURL(QStringLiteral("http://127.0.0.1:%1/").arg(port.PortTekst()));
    try {
      k.Get();
      QFAIL("no exception");
    } catch (const EBladHttp &e) {
      QCOMPARE(e.Numer(), 404);
      QCOMPARE(e.Message(), OpisBledu(10061) + QStringLiteral(" (Error #10061)"));
    }
  }

  void przekierowanie_data()
  {
    QTest::addColumn<bool>("post");
    QTest::addColumn<QString>("lokalizacja"); // %1 is replaced by the server's address
    QTest::addColumn<QByteArray>("drugiWiersz");
    QTest::newRow("adres bezwzględny")
        << false << QStringLiteral("%1/cel?q=1") << QByteArray("GET /cel?q=1 HTTP/1.0\r\n");
    QTest::newRow("ścieżka") << false << QStringLiteral("/cel")
                             << QByteArray("GET /cel HTTP/1.0\r\n");
    QTest::newRow("względna") << false << QStringLiteral("cel")
                              << QByteArray("GET /katalog/cel HTTP/1.0\r\n");
    QTest::newRow("POST powtórzony")
        << true << QStringLiteral("/cel") << QByteArray("POST /cel HTTP/1.0\r\n");
  }
  void przekierowanie()
  {
    QFETCH(bool, post);
    QFETCH(QString, lokalizacja);
    QFETCH(QByteArray, drugiWiersz);
    TZapisZadan zapis;
    std::atomic<int> numer{0};
    QByteArray naglowekPrzekierowania;
    std::unique_ptr<TSerwerTestowy> serwer;
    serwer = std::make_unique<TSerwerTestowy>([&](TPolaczenieTestowe &p) {
      zapis.Czytaj(p);
      if (numer++ == 0) {
        p.Pisz(naglowekPrzekierowania);
        p.CzekajNaZamkniecie(2000);
        p.Pisz("treść przekierowania");
      } else {
        p.Pisz("HTTP/1.0 200 OK\r\n\r\nkoniec");
      }
      p.Zamknij();
    });
    naglowekPrzekierowania =
        "HTTP/1.0 302 Found\r\nLocation: " +
        (lokalizacja.contains(QLatin1String("%1")) ? lokalizacja.arg(Adres(*serwer)) : lokalizacja)
            .toLatin1() +
        "\r\n\r\n";
    TKlientHttp k;
    k.SetURL(Adres(*serwer, QStringLiteral("/katalog/start")));
    QBuffer bufor;
    bufor.open(QIODevice::WriteOnly);
    k.SetReplyStream(&bufor);
    QByteArray cialo("a=1&b=2");
    QBuffer tresc(&cialo);
    tresc.open(QIODevice::ReadOnly);
    k.SetBodyStream(&tresc);
    if (post)
      k.Post();
    else
      k.Get();
    QCOMPARE(k.StatusCode(), 200);
    QCOMPARE(bufor.data(), QByteArray("koniec"));
    const auto zadania = zapis.Kopia();
    QCOMPARE(zadania.size(), size_t(2));
    QVERIFY2(zadania[1].naglowek.startsWith(drugiWiersz), zadania[1].naglowek.constData());
    QVERIFY(zadania[1].naglowek.contains("\r\nHost: 127.0.0.1\r\n"));
    QCOMPARE(zadania[1].cialo, post ? cialo : QByteArray());
  }

  void petlaPrzekierowanPrzerwana()
  {
    TSerwerTestowy serwer([](TPolaczenieTestowe &p) {
      p.CzytajDo("\r\n\r\n");
      p.Pisz("HTTP/1.0 301 Moved\r\nLocation: /dalej\r\n\r\n");
      p.CzekajNaZamkniecie(2000);
    });
    TKlientHttp k;
    k.SetURL(Adres(serwer, QStringLiteral("/")));
    try {
      k.Get();
      QFAIL("no exception");
    } catch (const EBladHttp &e) {
      QCOMPARE(e.Numer(), 502);
      QCOMPARE(e.Message(), QStringLiteral("Too many relocations"));
    }
    QCOMPARE(serwer.Przyjete(), 1 + TKlientHttp::NajwiecejPrzekierowan);
  }

  void zagniezdzoneWywolanieOdrzucone()
  {
    TSerwerTestowy serwer([](TPolaczenieTestowe &p) {
      p.CzytajDo("\r\n\r\n");
      p.Spij(200);
      p.Pisz("HTTP/1.0 200 OK\r\n\r\nok");
      p.Zamknij();
    });
    TKlientHttp k;
    k.SetURL(Adres(serwer));
    int numer = 0;
    QString komunikat;
    bool zajetyWTrakcie = false;
    // The timer can only fire while Get keeps the event loop running.
    QTimer::singleShot(50, [&] {
      zajetyWTrakcie = k.Zajety();
      try {
        k.Post();
      } catch (const EBladHttp &e) {
        numer = e.Numer();
        komunikat = e.Message();
      }
    });
    k.Get();
    QVERIFY(zajetyWTrakcie);
    QCOMPARE(numer, 1);
    QCOMPARE(komunikat, QStringLiteral("HTTP component is busy"));
    QCOMPARE(k.StatusCode(), 200);
    QVERIFY(!k.Zajety());
    k.Get(); // idle again: the next request runs
    QCOMPARE(serwer.Przyjete(), 2);
  }

  void nicDoWyslania()
  {
    TSerwerTestowy serwer([](TPolaczenieTestowe &p) { p.CzekajNaZamkniecie(500); });
    TKlientHttp k;
    k.SetURL(Adres(serwer));
    try {
      k.Post();
      QFAIL("no exception");
    } catch (const EBladHttp &e) {
      QCOMPARE(e.Numer(), 2);
      QCOMPARE(e.Message(), QStringLiteral("HTTP component has nothing to post"));
    }
    QTest::qWait(50); // a refused post must not connect later either
    QCOMPARE(serwer.Przyjete(), 0);
    QVERIFY(!k.Zajety());
  }

  void limitCzasu()
  {
    std::atomic<bool> klientZamknal{false};
    TSerwerTestowy serwer([&](TPolaczenieTestowe &p) {
      klientZamknal = p.CzekajNaZamkniecie(10000); // never answers
    });
    TKlientHttp k;
    k.SetURL(Adres(serwer));
    k.SetTimeout(300);
    QElapsedTimer zegar;
    zegar.start();
    try {
      k.Get();
      QFAIL("no exception");
    } catch (const EBladHttp &e) {
      QCOMPARE(e.Numer(), 408);
      QCOMPARE(e.Message(), QStringLiteral("Request timed out"));
    }
    QVERIFY(zegar.elapsed() >= 250);
    QTRY_VERIFY(klientZamknal.load());
    QVERIFY(!k.Zajety());
  }

private:
  static constexpr int KlientHttpNajdluzsza = TKlientHttp::NajdluzszaLinia;
};

PAPLANKI_TEST_MAIN(TestKlientHttp)
#include "test_KlientHttp.moc"
