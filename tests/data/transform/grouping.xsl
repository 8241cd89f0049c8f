<?xml version="1.0"?>
<!-- Orders grouped by region, with totals: an indented HTML table. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" indent="yes"/>
  <xsl:key name="by-region" match="order" use="@region"/>
  <xsl:template match="/orders">
    <html><body>
      <xsl:for-each select="order[generate-id() = generate-id(key('by-region', @region)[1])]">
        <xsl:sort select="@region"/>
        <h2><xsl:value-of select="@region"/></h2>
        <table>
          <xsl:for-each select="key('by-region', @region)">
            <tr><td><xsl:value-of select="customer"/></td><td><xsl:value-of select="note"/></td></tr>
          </xsl:for-each>
          <tr><td>total</td><td><xsl:value-of select="sum(key('by-region', @region)/amount)"/></td></tr>
        </table>
      </xsl:for-each>
    </body></html>
  </xsl:template>
</xsl:stylesheet>
