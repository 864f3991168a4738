<?xml version="1.0" encoding="UTF-8"?>
<!-- The ZUA registrations of a KEDU file in the layout of the ZUA reader.
     The input is a KEDU file with its line ends removed, so that each block
     element holds its field lines back to back; every field is cut out of its
     block's text by position and width. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="no"/>
  <xsl:template match="/">
    <KEDUDOCS>
      <KEDU KEDUNAME="" OPERATION="" DATE="" USER="" DOCCNT="{count(KEDU/ZUSZUA.DP/ZUSZUA)}">
        <QUVOZUA>
          <xsl:for-each select="KEDU/ZUSZUA.DP/ZUSZUA">
            <ZUA DOCNO="{position()}" SPR="">
              <ZUA01DOZUA>
                <DOZUA ZGL_DO_UBEZP="{substring(DOZUA, 1, 1)}"
                       ZGL_DO_UBEZP_SPOLECZ="{substring(DOZUA, 2, 1)}"
                       ZGL_ZMIANY_KOR_DANYCH="{substring(DOZUA, 3, 1)}"
                       DATA_NADANIA="{substring(DOZUA, 4, 8)}"/>
              </ZUA01DOZUA>
              <ZUA02DIPL>
                <DIPL NIP="{substring(DIPL, 1, 10)}"
                      REGON="{substring(DIPL, 11, 14)}"
                      PESEL="{substring(DIPL, 25, 11)}"
                      RODZ_DOKUMENTU="{substring(DIPL, 36, 1)}"
                      NUMER_DOKUMENTU="{substring(DIPL, 37, 9)}"
                      NAZWA_SKROCONA="{substring(DIPL, 46, 31)}"
                      NAZWISKO="{substring(DIPL, 77, 31)}"
                      IMIE_PIERWSZE="{substring(DIPL, 108, 22)}"
                      DATA_UR="{substring(DIPL, 130, 8)}"/>
              </ZUA02DIPL>
              <ZUA03DAU>
                <DAU PESEL="{substring(DAU, 1, 11)}"
                     NIP="{substring(DAU, 12, 10)}"
                     RODZ_DOKUMENTU="{substring(DAU, 22, 1)}"
                     NUMER_DOKUMENTU="{substring(DAU, 23, 9)}"
                     NAZWISKO="{substring(DAU, 32, 31)}"
                     IMIE_PIERWSZE="{substring(DAU, 63, 22)}"
                     DATA_UR="{substring(DAU, 85, 8)}"/>
              </ZUA03DAU>
              <ZUA04DEOZ>
                <DEOZ IMIE_DRUGIE="{substring(DEOZ, 1, 22)}"
                      NAZWISKO_RODOWE="{substring(DEOZ, 23, 31)}"
                      OBYWATELSTWO="{substring(DEOZ, 54, 22)}"
                      PLEC="{substring(DEOZ, 76, 1)}"
                      CZY_OBCY_Z_KARTA="{substring(DEOZ, 77, 1)}"
                      OBCY_KARAT_STATUS="{substring(DEOZ, 78, 1)}"/>
              </ZUA04DEOZ>
              <ZUA05TYUB>
                <TYUB KOD_TYT_UBEZP="{substring(TYUB, 1, 6)}"
                      OKRS_NIESPRAWN_OD="{substring(TYUB, 7, 8)}"
                      OKRS_NIESPRAWN_DO="{substring(TYUB, 15, 8)}"/>
              </ZUA05TYUB>
              <ZUA06DOWP>
                <DOWP WYM_CZAS_PRC_L="{substring(DOWP, 1, 3)}"
                      WYM_CZAS_PRC_M="{substring(DOWP, 4, 3)}"
                      DATA_OBOW_UBEZP="{substring(DOWP, 7, 8)}"
                      PODL_EMERYT="{substring(DOWP, 15, 1)}"
                      PODL_RENT="{substring(DOWP, 16, 1)}"
                      PODL_CHOROB="{substring(DOWP, 17, 1)}"
                      PODL_WYPAD="{substring(DOWP, 18, 1)}"/>
              </ZUA06DOWP>
              <ZUA07DOOU>
                <DOOU DATA_POWST_OBOW_UBEZP="{substring(DOOU, 1, 8)}"/>
              </ZUA07DOOU>
              <ZUA08DOBU>
                <DOBU WN_DOBR_EMERYT="{substring(DOBU, 1, 1)}"
                      DATA_WN_DOBR_EMERYT="{substring(DOBU, 2, 8)}"
                      WN_DOBR_RENT="{substring(DOBU, 10, 1)}"
                      DATA_WN_DOBR_RENT="{substring(DOBU, 11, 8)}"
                      WN_DOBR_CHOR="{substring(DOBU, 19, 1)}"
                      DATA_WN_DOBR_CHOR="{substring(DOBU, 20, 8)}"/>
              </ZUA08DOBU>
              <ZUA09DODU>
                <DODU DATA_DBR_UBEZP_ZDR="{substring(DODU, 1, 8)}"
                      KW_1_SKLAD="{substring(DODU, 9, 9)}"/>
              </ZUA09DODU>
              <ZUA10IODZ>
                <IODZ KOD_POKREW="{substring(IODZ, 1, 2)}"
                      WSPOLGOSPOD="{substring(IODZ, 3, 1)}"
                      KOD_NIEZDOL_PRCY="{substring(IODZ, 4, 2)}"
                      OKRS_NIEZDOL_PRCY_OD="{substring(IODZ, 6, 8)}"
                      OKRS_NIEZDOL_PRCY_DO="{substring(IODZ, 14, 8)}"
                      KOD_WYK_ZAWODU="{substring(IODZ, 22, 7)}"
                      KOD_STAN_GORN="{substring(IODZ, 29, 6)}"
                      OKRS_PRCY_GORN_OD="{substring(IODZ, 35, 8)}"
                      OKRS_PRCY_GORN_DO="{substring(IODZ, 43, 8)}"
                      KOD_WYKSZTALC="{substring(IODZ, 51, 2)}"
                      KOD_PRCY_SZCZEGOLN="{substring(IODZ, 53, 9)}"
                      OKRS_PRCY_SZCEGOLN_OD="{substring(IODZ, 62, 8)}"
                      OKRS_PRCY_SZCEGOLN_DO="{substring(IODZ, 70, 8)}"/>
              </ZUA10IODZ>
              <ZUA11DOKC>
                <DOKC KOD_KASY="{substring(DOKC, 1, 3)}"
                      NAZWA_KASY="{substring(DOKC, 4, 23)}"
                      DATA_UMOWY_Z_KASA="{substring(DOKC, 27, 8)}"/>
              </ZUA11DOKC>
              <ZUA12AZMO>
                <AZMO KOD_POCZTOWY="{substring(AZMO, 1, 5)}"
                      MIEJSCOWOSC="{substring(AZMO, 6, 26)}"
                      GMINA="{substring(AZMO, 32, 26)}"
                      ULICA="{substring(AZMO, 58, 30)}"
                      NR_DOMU="{substring(AZMO, 88, 7)}"
                      NR_LOKALU="{substring(AZMO, 95, 7)}"
                      NR_TELEFONU="{substring(AZMO, 102, 12)}"
                      NR_FAKSU="{substring(AZMO, 114, 12)}"/>
              </ZUA12AZMO>
              <ZUA13ADZA>
                <ADZA KOD_POCZTOWY="{substring(ADZA, 1, 5)}"
                      MIEJSCOWOSC="{substring(ADZA, 6, 26)}"
                      GMINA="{substring(ADZA, 32, 26)}"
                      ULICA="{substring(ADZA, 58, 30)}"
                      NR_DOMU="{substring(ADZA, 88, 7)}"
                      NR_LOKALU="{substring(ADZA, 95, 7)}"
                      NR_TELEFONU="{substring(ADZA, 102, 12)}"
                      NR_FAKSU="{substring(ADZA, 114, 12)}"/>
              </ZUA13ADZA>
              <ZUA14ADKB>
                <ADKB KOD_POCZTOWY="{substring(ADKB, 1, 5)}"
                      MIEJSCOWOSC="{substring(ADKB, 6, 26)}"
                      ULICA="{substring(ADKB, 32, 30)}"
                      NR_DOMU="{substring(ADKB, 62, 7)}"
                      NR_LOKALU="{substring(ADKB, 69, 7)}"
                      SKRYTKA_POCZTOWA="{substring(ADKB, 76, 5)}"
                      NR_TELEFONU="{substring(ADKB, 81, 12)}"
                      NR_FAKSU="{substring(ADKB, 93, 12)}"
                      EMAIL="{substring(ADKB, 105, 30)}"/>
              </ZUA14ADKB>
              <ZUA15OPLI>
                <OPLI DATA_WYPELNIENIA="{substring(OPL1, 1, 8)}"/>
              </ZUA15OPLI>
            </ZUA>
          </xsl:for-each>
        </QUVOZUA>
      </KEDU>
    </KEDUDOCS>
  </xsl:template>
</xsl:stylesheet>
