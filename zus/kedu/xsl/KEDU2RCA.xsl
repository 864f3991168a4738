<?xml version="1.0" encoding="UTF-8"?>
<!-- The settlement reports RCA of a KEDU file in the layout of the RCA reader.
     The input is a KEDU file with its line ends removed, so that each block
     element holds its field lines back to back; every field is cut out of its
     block's text by position and width. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="UTF-8" indent="no"/>
  <xsl:template match="/">
    <QUVORCA>
      <xsl:for-each select="KEDU/ZUSRCA.DP/ZUSRCA">
        <RCA KEDUNAME="" OPERATION="" DATE="" USER="" DOCCNT="{last()}">
          <RCA01DORCA>
            <DORCA NR_RPT="{substring(DORCA, 1, 2)}"
                   DATA_RPT="{substring(DORCA, 3, 6)}"/>
          </RCA01DORCA>
          <RCA02DIPL>
            <DIPL NIP="{substring(DIPL, 1, 10)}"
                  REGON="{substring(DIPL, 11, 14)}"
                  PESEL="{substring(DIPL, 25, 11)}"
                  RODZ_DOKUMENTU="{substring(DIPL, 36, 1)}"
                  NUMER_DOKUMENTU="{substring(DIPL, 37, 9)}"
                  NAZWA_SKROCONA="{substring(DIPL, 46, 31)}"
                  NAZWISKO="{substring(DIPL, 77, 31)}"
                  IMIE_PIERWSZE="{substring(DIPL, 108, 22)}"
                  DATA_UR="{substring(DIPL, 130, 8)}"/>
          </RCA02DIPL>
          <RCA03DDORCA>
            <xsl:for-each select="DDORCA">
              <DDORCA NAZWISKO="{substring(., 1, 31)}"
                      IMIE_PIERWSZE="{substring(., 32, 22)}"
                      TYP_IDENTYFIKATORA="{substring(., 54, 1)}"
                      IDENTYFIKATOR="{substring(., 55, 11)}"
                      KOD_TYTULU_UEZP="{substring(., 66, 6)}"
                      PRZEKR_PODST_EMERENT="{substring(., 72, 1)}"
                      WYM_CZAS_PRCY_L="{substring(., 73, 3)}"
                      WYM_CZAS_PRCY_M="{substring(., 76, 3)}"
                      PDST_EMERENT="{substring(., 79, 8)}"
                      PDST_CHORWYPAD="{substring(., 87, 8)}"
                      PDST_ZDROW="{substring(., 95, 8)}"
                      KW_EMER_UBEZPCZNEGO="{substring(., 103, 7)}"
                      KW_RENT_UBEZPCZNEGO="{substring(., 110, 7)}"
                      KW_CHOROB="{substring(., 117, 7)}"
                      KW_ZDROW="{substring(., 124, 7)}"
                      KW_EMER_PLATNKA="{substring(., 131, 7)}"
                      KW_RENT_PLTNKA="{substring(., 138, 7)}"
                      KW_WYPADK="{substring(., 145, 7)}"
                      KW_OBNIZ_SKLDK_PRG_EMER="{substring(., 152, 7)}"
                      KW_TOTAL_SKLADEK="{substring(., 159, 8)}"
                      ZAS_RODZ_OSBY="{substring(., 167, 2)}"
                      KW_ZASIL_RDZNGO="{substring(., 169, 7)}"
                      KW_ZASIL_WYCHWGO="{substring(., 176, 7)}"
                      ZASIL_PIELGNCNY_OSBY="{substring(., 183, 2)}"
                      KW_ZASIL_PLGNGO="{substring(., 185, 7)}"
                      ZASIKI_TOTAL="{substring(., 192, 8)}"/>
            </xsl:for-each>
          </RCA03DDORCA>
          <RCA04OPLR>
            <OPLR DATA_WYPELNIENIA="{substring(OPLR, 1, 8)}"/>
          </RCA04OPLR>
        </RCA>
      </xsl:for-each>
    </QUVORCA>
  </xsl:template>
</xsl:stylesheet>
