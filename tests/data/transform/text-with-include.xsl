<?xml version="1.0"?>
<!-- Plain text through an included template and an EXSLT node set. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform"
                xmlns:exsl="http://exslt.org/common" extension-element-prefixes="exsl">
  <xsl:include href="included.xsl"/>
  <xsl:output method="text" encoding="UTF-8"/>
  <xsl:template match="/">
    <xsl:variable name="names"><xsl:for-each select="//customer"><n><xsl:value-of select="."/></n></xsl:for-each></xsl:variable>
    <xsl:for-each select="exsl:node-set($names)/n">
      <xsl:call-template name="line"><xsl:with-param name="text" select="concat(position(), ' ', .)"/></xsl:call-template>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
