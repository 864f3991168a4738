<?xml version="1.0" encoding="UTF-8"?>
<!-- The settlement reports RSA of a KEDU file in the layout of the RSA reader.
     The input is a KEDU file with its line ends removed, so that each block
     element holds its field lines back to back; every field is cut out of its
     block's text by position and width. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="no"/>
  <xsl:template match="/">
    <QUVORSA>
      <xsl:for-each select="KEDU/ZUSRSA.DP/ZUSRSA">
        <RSA KEDUNAME="" OPERATION="" DATE="" USER="" DOCCNT="{last()}">
          <RSA01DORSA>
            <DORSA NR_RPT="{substring(DORSA, 1, 2)}"
                   DATA_RPT="{substring(DORSA, 3, 6)}"/>
          </RSA01DORSA>
          <RSA02DIPL>
            <DIPL NIP="{substring(DIPL, 1, 10)}"
                  REGON="{substring(DIPL, 11, 14)}"
                  PESEL="{substring(DIPL, 25, 11)}"
                  RODZ_DOKUMENTU="{substring(DIPL, 36, 1)}"
                  NUMER_DOKUMENTU="{substring(DIPL, 37, 9)}"
                  NAZWA_SKROCONA="{substring(DIPL, 46, 31)}"
                  NAZWISKO="{substring(DIPL, 77, 31)}"
                  IMIE_PIERWSZE="{substring(DIPL, 108, 22)}"
                  DATA_UR="{substring(DIPL, 130, 8)}"/>
          </RSA02DIPL>
          <RSA03DDORSA>
            <xsl:for-each select="DDORSA">
              <DDORSA NAZWISKO="{substring(., 1, 31)}"
                      IMIE_PIERWSZE="{substring(., 32, 22)}"
                      TYP_IDENTYFIKATORA="{substring(., 54, 1)}"
                      IDENTYFIKATOR="{substring(., 55, 11)}"
                      KOD_TYTULU_UEZP="{substring(., 66, 6)}"
                      KOD_SWIADCZ_LUB_PRZERW="{substring(., 72, 3)}"
                      OKRES_RSA_OD="{substring(., 75, 4)}"
                      OKRES_RSA_DO="{substring(., 79, 4)}"
                      LICZBA_DNI_LUB_WYPLAT="{substring(., 83, 2)}"
                      KOD_CHOROBY="{substring(., 85, 2)}"
                      KWOTA="{substring(., 87, 7)}"/>
            </xsl:for-each>
          </RSA03DDORSA>
          <RSA04OPLR>
            <OPLR DATA_WYPELNIENIA="{substring(OPLR, 1, 8)}"/>
          </RSA04OPLR>
        </RSA>
      </xsl:for-each>
    </QUVORSA>
  </xsl:template>
</xsl:stylesheet>
