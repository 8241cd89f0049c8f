<?xml version="1.0" encoding="UTF-8"?>
<!-- Shows any XML document as an indented tree of its markup, coloured by kind. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="no"/>
  <xsl:strip-space elements="*"/>

  <xsl:template match="/">
    <html>
      <head>
        <title>XML document</title>
        <style type="text/css">
          body { font-family: monospace; font-size: 10pt; background: #ffffff; color: #000000; }
          div.node { margin-left: 1.5em; }
          .markup { color: #0000ff; }
          .name { color: #990000; }
          .attribute { color: #cc0000; }
          .value { color: #0000cc; font-weight: bold; }
          .text { color: #000000; font-weight: bold; }
          .comment { color: #888888; }
          .pi { color: #0000ff; }
        </style>
      </head>
      <body>
        <xsl:apply-templates/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="@*">
    <xsl:text> </xsl:text>
    <span class="attribute"><xsl:value-of select="name()"/></span>
    <span class="markup">="</span>
    <span class="value"><xsl:value-of select="."/></span>
    <span class="markup">"</span>
  </xsl:template>

  <!-- An element without content on one line. -->
  <xsl:template match="*">
    <div class="node">
      <span class="markup">&lt;</span>
      <span class="name"><xsl:value-of select="name()"/></span>
      <xsl:apply-templates select="@*"/>
      <span class="markup">/&gt;</span>
    </div>
  </xsl:template>

  <xsl:template match="*[node()]">
    <div class="node">
      <span class="markup">&lt;</span>
      <span class="name"><xsl:value-of select="name()"/></span>
      <xsl:apply-templates select="@*"/>
      <span class="markup">&gt;</span>
      <xsl:apply-templates/>
      <span class="markup">&lt;/</span>
      <span class="name"><xsl:value-of select="name()"/></span>
      <span class="markup">&gt;</span>
    </div>
  </xsl:template>

  <xsl:template match="text()">
    <span class="text"><xsl:value-of select="."/></span>
  </xsl:template>

  <xsl:template match="comment()">
    <div class="node comment">&lt;!--<xsl:value-of select="."/>--&gt;</div>
  </xsl:template>

  <xsl:template match="processing-instruction()">
    <div class="node pi">&lt;?<xsl:value-of select="concat(name(), ' ', .)"/>?&gt;</div>
  </xsl:template>
</xsl:stylesheet>
