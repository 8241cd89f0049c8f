<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <!-- Drops the whitespace between elements of the source and of a document it reads, and
       rewrites short texts: the trees it reads lose and change nodes as it runs. -->
  <xsl:strip-space elements="*"/>
  <xsl:template match="@*|node()"><xsl:copy><xsl:apply-templates select="@*|node()"/></xsl:copy></xsl:template>
  <xsl:template match="amount"><amount><xsl:value-of select="concat(., '|', string-length(.))"/></amount></xsl:template>
  <xsl:template match="/*">
    <xsl:copy>
      <xsl:apply-templates select="@*|node()"/>
      <xsl:copy-of select="document('orders.xml')/*/*[last()]"/>
      <last><xsl:value-of select="translate((document('orders.xml')//customer)[last()], 'é', 'e')"/></last>
    </xsl:copy>
  </xsl:template>
</xsl:stylesheet>
