<!ENTITY % inline "emphasis | link">
<!ELEMENT emphasis (#PCDATA)>
<!ELEMENT link (#PCDATA)>
<!ATTLIST link href CDATA #REQUIRED>
